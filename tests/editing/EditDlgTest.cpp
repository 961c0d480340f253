#include "CEditDlg.h"

#include "EditingTestSupport.h"
#include "EditorTables.h"
#include "platform/qt/ControlIds.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTabWidget>

namespace velmora {
namespace {

using test::EmployeeTable;

class EditDlgTest : public test::EditingTest {};

struct ModeCase {
    const char* mode;
    bool editable;
    bool mutationAllowed;
    bool isNew;
    const char* historie;
    // What the window shows:
    bool mutatieVisible;
    bool mutatieEnabled;
    bool bewarenVisible;
    const char* cancelText;
    bool dateEnabled;
};

TEST_F(EditDlgTest, ModesSetTheCommandStates) {
    const ModeCase cases[] = {
        {"new", true, true, true, "Nee", true, false, true, "&Annuleren", true},
        {"view", false, true, false, "Nee", true, true, false, "&Sluiten", false},
        {"change", true, true, false, "Nee", true, false, true, "&Annuleren", true},
        {"read-only", false, false, false, "Nee", false, true, false, "&Sluiten", false},
        {"view of a history version", false, true, false, "Ja", false, true, false, "&Sluiten",
         false},
        {"read-only asked editable", true, false, false, "Nee", false, false, false, "&Sluiten",
         false},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        CEditDlg editor;
        editor.SetEmployeeTable(EmployeeTable({{"Historie", c.historie}}));
        editor.SetEditable(c.editable);
        editor.SetMutationAllowed(c.mutationAllowed);
        editor.SetNewEmployee(c.isNew);
        editor.show();
        auto* mutatie = test::Control<QPushButton>(&editor, idc::edit::Mutatie);
        EXPECT_EQ(mutatie->isVisible(), c.mutatieVisible);
        EXPECT_EQ(mutatie->isEnabled(), c.mutatieEnabled);
        EXPECT_EQ(test::Control<QPushButton>(&editor, idc::Ok)->isVisible(), c.bewarenVisible);
        EXPECT_EQ(test::Control<QPushButton>(&editor, idc::Cancel)->text().toStdString(),
                  c.cancelText);
        EXPECT_EQ(test::Control<QDateEdit>(&editor, idc::edit::Ingangsdatum)->isEnabled(),
                  c.dateEnabled);
        auto* tabs = test::Control<QTabWidget>(&editor, idc::edit::Tabs);
        ASSERT_EQ(tabs->count(), 2);
        EXPECT_EQ(tabs->tabText(0), QStringLiteral("Algemeen"));
        EXPECT_EQ(tabs->tabText(1), QStringLiteral("Loonadm."));
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_TRUE(test::TakeBoxes().empty());
    }
}

} // namespace
} // namespace velmora
