#include "data/data_manager.h"

#include "platform/storage/key_value_store.h"

namespace fizzrun {

DataManager* DataManager::instance = nullptr;

void DataManager::describe(platform::Schema<DataManager>& s) {
  s.operation("LoadAllData", &DataManager::LoadAllData);
  s.operation("SaveAllData", &DataManager::SaveAllData);
}

void DataManager::onCreate() {
  // The default skins are owned; a stored record brings its own flags and replaces these. A
  // record stored with shorter lists must not make this write past their end.
  for (std::vector<bool>* flags :
       {&data.CoinData().unlockedColas, &data.CoinData().unlockedMints}) {
    if (flags->size() < 2) flags->resize(2, false);
    (*flags)[1] = true;
  }
  instance = this;
  LoadAllData();
  // Behind the loading cover: what the last level wrote is folded into the store now, so that no
  // save during the level to come pays for it.
  platform::keyValueStore().checkpoint();
}

void DataManager::onAppQuit() { SaveData(data.SettingsData()); }

void DataManager::onDestroy() {
  if (instance == this) instance = nullptr;
}

void DataManager::LoadAllData() {
  LoadData(data.SettingsData());
  LoadData(data.CoinData());
  LoadData(data.LevelData());
  LoadData(data.ScoreData());
}

// One save of the four: a crash in the middle leaves all four from the same moment.
void DataManager::SaveAllData() {
  SavePersistence::SaveDataObjects(data.SettingsData(), data.CoinData(), data.LevelData(),
                                   data.ScoreData());
}

}  // namespace fizzrun
