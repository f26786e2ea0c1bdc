// The description-folder chooser, offscreen: its start, the check of the folder typed in,
// the folder tree and file list, and the setting it writes.

#include "poslib/ui/TDesFolderDialog.h"

#include "PosDialogsTestSupport.h"
#include "base/MyExceptions.h"
#include "platform/TMessages.h"
#include "platform/TRegistry.h"

#include <QComboBox>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <memory>

namespace movra::poslib {
namespace {

using test::Child;
using ui::TDesFolderDialog;

// Gives the tests a temporary root with two folders, "descriptions" as the current one and "other"
// as the one to change to. Tests of the whole path call SetMovraDesFolder, which writes the shared
// data and the setting. Those of the chooser alone call ChooseDesFolder or build the dialog
// themselves. Messages are recorded instead of shown, so a test can compare their texts and count
// the beeps.
class DesFolderDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::DialogApp();
        std::filesystem::create_directories(root.Path() / "descriptions");
        std::filesystem::create_directories(root.Path() / "other");
        // This file is used twice: as the one entry the file list should show, and as a path that
        // exists but is not a folder.
        root.Write("other/MOVRA_COOK      _00007.RTF", "{\\rtf1 }");
        // The shared data keeps the folder with a slash at its end, while the chooser and the
        // setting have it without one.
        shared->desFolder.Set(Str("descriptions") + "/");
    }
    std::string Str(const std::string& sub) const { return (root.Path() / sub).string(); }

    // Types `folder` into the chooser's edit field and presses OK.
    static void TypeAndOk(QDialog* dialog, const std::string& folder) {
        // click() runs the dialog's handlers before it returns, so a caller can check right away
        // whether the box closed or a message came.
        auto* edit = Child<QLineEdit>(dialog, "FolderEdit");
        edit->setText(QString::fromStdString(folder));
        Child<QPushButton>(dialog, "OkButton")->click();
    }

    movra::test::TTempSettings store;
    movra::test::TTempDir root;
    std::unique_ptr<TPosSharedData> shared = std::make_unique<TPosSharedData>();
    platform::TScriptedMessages messages;
    // Refers to `messages` and so must be declared after it: members are destroyed in reverse
    // order, and the scope has to end first.
    platform::TMessagesScope scope{messages};
};

TEST_F(DesFolderDialogTest, ConfirmedFolderBecomesTheDescriptionFolderAndTheSetting) {
    struct TCase {
        std::string typed;
        std::string expected; // the folder as confirmed
    };
    // A slash typed at the end is dropped, so "other/" is confirmed as "other". The last case goes
    // back to the first folder, which shows that a later choice replaces the stored one.
    const TCase cases[] = {
        {Str("other"), Str("other")},
        {Str("other") + "/", Str("other")},
        {Str("descriptions"), Str("descriptions")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Set up again for each case, since each call of SetMovraDesFolder opens a dialog of its
        // own.
        test::WhenModal([&](QDialog* dialog) {
            EXPECT_EQ(
                dialog->windowTitle(),
                QStringLiteral("Enter Directory In Which To Load And Save Position Descriptions"));
            TypeAndOk(dialog, c.typed);
        });
        ui::SetMovraDesFolder(*shared);
        // The slash is added back for the shared data. The setting checked below holds the same
        // folder without it.
        EXPECT_EQ(shared->desFolder.Get(), c.expected + "/");
        platform::TRegistry registry;
        ASSERT_TRUE(registry.OpenKeyReadOnly("software\\Tolvane\\MOVRA"));
        EXPECT_EQ(registry.ReadString("DesDirectory"), c.expected);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DesFolderDialogTest, StartsAtTheCurrentFolderOrTellsItDoesNotExist) {
    // An existing start folder: shown in the edit field and current in the tree.
    test::WhenModal([&](QDialog* dialog) {
        EXPECT_EQ(Child<QLineEdit>(dialog, "FolderEdit")->text().toStdString(),
                  Str("descriptions"));
        auto* tree = Child<QTreeView>(dialog, "FolderTree");
        // The cast gives null for another kind of model, and the ASSERT after it then leaves the
        // callback before the model is used.
        auto* model = qobject_cast<QFileSystemModel*>(tree->model());
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->filePath(tree->currentIndex()).toStdString(), Str("descriptions"));
        EXPECT_GT(Child<QComboBox>(dialog, "VolumeList")->count(), 0);
    });
    // The callback presses neither button, so no folder is confirmed and the result is empty.
    EXPECT_EQ(ui::ChooseDesFolder(Str("descriptions")), std::nullopt);
    EXPECT_TRUE(messages.shown.empty());

    // A missing one: the information box first, then the chooser.
    bool opened = false;
    // Records that the chooser came up at all. Without the flag, an early return after the message
    // would pass as well, since the result is empty either way.
    test::WhenModal([&](QDialog*) { opened = true; });
    EXPECT_EQ(ui::ChooseDesFolder(Str("gone")), std::nullopt);
    EXPECT_TRUE(opened);
    // An ASSERT, because the lines below read the first message and there must be one.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].request.kind, platform::TMsgDlgType::mtInformation);
    EXPECT_EQ(messages.shown[0].request.text, "The directory " + Str("gone") + " does not exist.");
}

TEST_F(DesFolderDialogTest, AMissingFolderBeepsAndKeepsTheBoxOpen) {
    std::optional<std::string> chosen;
    // One dialog takes three tries in a row: a missing folder, a file, and then a real folder. The
    // first two must leave it visible, and the beep count rises by one each time.
    test::WhenModal([&](QDialog* dialog) {
        TypeAndOk(dialog, Str("gone"));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Directory not found."});
        EXPECT_EQ(messages.shown[0].request.kind, platform::TMsgDlgType::mtError);
        EXPECT_EQ(messages.beeps, 1);
        // A file is not a folder either.
        TypeAndOk(dialog, Str("other/MOVRA_COOK      _00007.RTF"));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(messages.beeps, 2);
        // After two refusals a good folder is still accepted and closes the box.
        TypeAndOk(dialog, Str("other"));
        EXPECT_FALSE(dialog->isVisible());
    });
    chosen = ui::ChooseDesFolder(Str("descriptions"));
    EXPECT_EQ(chosen, Str("other"));
}

TEST_F(DesFolderDialogTest, ChoosingInTheTreeFillsTheEditAndListsTheFolderFiles) {
    // Built and shown directly rather than run modally, so the test can work with it step by step
    // and ask it for Folder() at the end.
    TDesFolderDialog dialog(Str("descriptions"));
    dialog.show();
    auto* tree = Child<QTreeView>(&dialog, "FolderTree");
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    tree->setCurrentIndex(model->index(QString::fromStdString(Str("other"))));
    EXPECT_EQ(Child<QLineEdit>(&dialog, "FolderEdit")->text().toStdString(), Str("other"));
    auto* files = Child<QListView>(&dialog, "FileList");
    // QFileSystemModel reads a folder in the background, so the row may not be there at once. The
    // count is taken below the list's root index, which stands for the chosen folder.
    EXPECT_TRUE(QTest::qWaitFor([&] { return files->model()->rowCount(files->rootIndex()) == 1; }));
    EXPECT_EQ(files->model()->index(0, 0, files->rootIndex()).data().toString(),
              QStringLiteral("MOVRA_COOK      _00007.RTF"));
    Child<QPushButton>(&dialog, "OkButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Folder(), Str("other"));
}

TEST_F(DesFolderDialogTest, CancelChangesNothing) {
    test::WhenModal([](QDialog* dialog) { Child<QPushButton>(dialog, "CancelButton")->click(); });
    ui::SetMovraDesFolder(*shared);
    EXPECT_EQ(shared->desFolder.Get(), Str("descriptions") + "/");
    platform::TRegistry registry;
    // Passes in two cases: the key does not exist, or it exists without the value. The && keeps
    // ReadString from being called on a key that did not open.
    EXPECT_FALSE(registry.OpenKeyReadOnly("software\\Tolvane\\MOVRA") &&
                 registry.ReadString("DesDirectory"));
}

TEST_F(DesFolderDialogTest, ASettingsStoreThatCannotBeOpenedRaisesTheRegistryError) {
    // The settings folder lies below a plain file, so the store can never be written.
    root.Write("blocker", "x");
    // No folder can be made below a plain file, so this path fails whatever rights the test runs
    // with. The variable is set before the call that has to open the store.
    movra::test::TEnvScope unusable{"QUINTREL_SETTINGS_DIR", Str("blocker") + "/settings"};
    test::WhenModal([&](QDialog* dialog) { TypeAndOk(dialog, Str("other")); });
    try {
        // The folder itself is valid and confirmed with OK, so the error can only come from
        // storing it.
        ui::SetMovraDesFolder(*shared);
        FAIL() << "no error raised";
    } catch (const base::EMyException& e) {
        EXPECT_STREQ(e.what(), "Error reading system registry.");
    }
}

} // namespace
} // namespace movra::poslib
