// The panel registry over UIData.uiPanels: the fill, the harmless entry 0, and showing, hiding
// and finding panels whose entries are missing, empty or destroyed.
#include <gtest/gtest.h>

#include <vector>

#include "data/data.h"
#include "data/panel_registry.h"
#include "loop_support.h"

namespace fizzrun_test {
namespace {

using fizzrun::Data;
using fizzrun::PanelRegistry;
using fizzrun::GameDataTypes::UIPanel;
using platform::Object;
using platform::ObjectRef;

// Four objects stand for the authored panels, placed so that their index matches the UIPanel
// value: 0 None, 1 MainMenu, 2 GameplayPanel, 3 SkinsPanel.
class PanelRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"authored none", "main menu", "gameplay", "skins"})
      panels.emplace_back(&loop.scene().createObject(name));
  }
  // Empties the shared list, which would otherwise go on holding references to this loop's objects
  // after the test.
  void TearDown() override { data.UIData().uiPanels.clear(); }

  std::vector<bool> activeFlags() const {
    std::vector<bool> out;
    // An empty or destroyed entry counts as not active, so the flags keep one place per entry.
    for (const ObjectRef& p : data.UIData().uiPanels) out.push_back(p && p->activeSelf());
    return out;
  }

  Data data;
  platform::FrameLoop loop;
  std::vector<ObjectRef> panels;
};

TEST_F(PanelRegistryTest, EntryZeroIsAFreshEmptyObjectAndTheRestKeepTheirOrder) {
  PanelRegistry::Fill(loop.scene(), panels);
  const std::vector<ObjectRef>& entries = data.UIData().uiPanels;
  ASSERT_EQ(entries.size(), panels.size());
  ASSERT_TRUE(entries[0]);
  // Fill must put its own object in slot 0 instead of the authored one, and that object carries no
  // components.
  EXPECT_NE(entries[0], panels[0]) << "an authored panel in the None slot is never shown";
  EXPECT_TRUE(entries[0]->components().empty());
  EXPECT_EQ(PanelRegistry::Get(UIPanel::MainMenu), panels[1].get());
  EXPECT_EQ(PanelRegistry::Get(UIPanel::SkinsPanel), panels[3].get());
}

TEST_F(PanelRegistryTest, ShowAndHideAll) {
  PanelRegistry::Fill(loop.scene(), panels);
  PanelRegistry::HideAll();
  EXPECT_EQ(activeFlags(), std::vector<bool>({false, false, false, false}));
  PanelRegistry::Show(UIPanel::GameplayPanel);
  PanelRegistry::Show(UIPanel::None);  // harmless: the empty object
  EXPECT_EQ(activeFlags(), std::vector<bool>({true, false, true, false}));
  // HideAll goes through the registry only, so it never reached this object.
  EXPECT_TRUE(panels[0]->activeSelf()) << "the authored object left out of the registry";
}

TEST_F(PanelRegistryTest, ValuesWithoutAPanelShowNothing) {
  panels[2] = ObjectRef();  // an authored entry left empty
  PanelRegistry::Fill(loop.scene(), panels);
  // Destroyed after the fill, so the registry still has an entry for it but no living object
  // behind it.
  loop.scene().destroyNow(*panels[3]);
  // Must pass over the empty entry 2 and the destroyed entry 3.
  PanelRegistry::HideAll();
  // Besides those two entries, the loop tries values with no entry at all: GiftsPanel, -1 and 99
  // fall outside the four-entry list.
  for (UIPanel missing : {UIPanel::GameplayPanel, UIPanel::SkinsPanel, UIPanel::GiftsPanel,
                          static_cast<UIPanel>(-1), static_cast<UIPanel>(99)}) {
    EXPECT_EQ(PanelRegistry::Get(missing), nullptr);
    PanelRegistry::Show(missing);
  }
  // Showing a missing panel must not turn on another one, nor entry 0 in its place.
  EXPECT_EQ(activeFlags(), std::vector<bool>({false, false, false, false}));
}

TEST_F(PanelRegistryTest, AnEmptyListStillHoldsTheNoneEntry) {
  PanelRegistry::Fill(loop.scene(), {});
  ASSERT_EQ(data.UIData().uiPanels.size(), 1u);
  PanelRegistry::Show(UIPanel::None);
  EXPECT_TRUE(PanelRegistry::Get(UIPanel::None)->activeSelf());
  EXPECT_EQ(PanelRegistry::Get(UIPanel::MainMenu), nullptr);
}

TEST_F(PanelRegistryTest, AFillAfterAReloadReplacesTheEntries) {
  PanelRegistry::Fill(loop.scene(), panels);
  // Kept to show that the second fill makes a new object for None.
  const ObjectRef oldNone = data.UIData().uiPanels[0];
  PanelRegistry::Fill(loop.scene(), std::vector<ObjectRef>(panels.begin(), panels.begin() + 2));
  EXPECT_EQ(data.UIData().uiPanels.size(), 2u);
  EXPECT_NE(data.UIData().uiPanels[0], oldNone);
  // Entry 2 existed after the first fill. The second list has only two entries, so nothing of the
  // old one may be left behind.
  EXPECT_EQ(PanelRegistry::Get(UIPanel::GameplayPanel), nullptr);
}

}  // namespace
}  // namespace fizzrun_test
