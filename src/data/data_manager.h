#pragma once
// Loads the persisted blocks whenever the game scene is created, before any other component is,
// folds what the last level wrote into the store while the loading cover still shows, and saves
// the block a component asks it to.
#include "data/data.h"
#include "data/save_persistence.h"
#include "platform/content/schema.h"
#include "platform/scene/component.h"

namespace fizzrun {

class DataManager : public platform::Component {
 public:
  static DataManager* instance;

  static void describe(platform::Schema<DataManager>& s);

  void onCreate() override;
  void onAppQuit() override;
  void onDestroy() override;

  void LoadAllData();
  void SaveAllData();
  template <class Block>
  void SaveData(const Block& dataObject) {
    SavePersistence::SaveDataObject(dataObject);
  }
  template <class Block>
  void LoadData(Block& dataObject) {
    SavePersistence::LoadDataObject(dataObject);
  }

 private:
  Data data;
};

}  // namespace fizzrun
