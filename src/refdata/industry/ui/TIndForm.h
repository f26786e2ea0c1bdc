#pragma once
// "Browse Industries" (TIndForm): the industry outline in code or name order, the codes of
// the highlighted industry, look-ups of typed codes and a text search. The window shows what
// refdata::industry::TIndustryBrowser holds and hands the user's actions to it. Widgets carry
// object names so tests can drive them; boxes go through platform::Messages().

#include "refdata/industry/TIndustryBrowser.h"

#include <QDialog>
#include <cstdint>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class QGroupBox;

namespace movra::refdata::industry {
class TSicFile;
}

namespace movra::refdata::industry::ui {

class TIndForm : public QDialog {
    Q_OBJECT
public:
    // Opens over the outline in code order at `codes` (see TIndustryBrowser::Open). Raises the
    // crosswalk's and the index file's errors.
    TIndForm(TSicFile& sicFile, std::uint8_t countryId, const TBrowserCodes& codes,
             QWidget* parent = nullptr);
    ~TIndForm() override;

    // The three fields as shown (what OK hands back).
    TBrowserCodes Codes() const;
    TIndustryBrowser& Browser() { return browser_; }

    // The user's actions, also for tests.
    void LookUp(TBrowserField field);
    void Search();
    void SetOrder(TOutlineOrder order);
    void CloseAllFolders();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildTree();
    void ShowSelection();
    void ShowFields();
    void NodeChosen();
    QLineEdit* FieldEdit(TBrowserField field) const;

    TIndustryBrowser browser_;
    std::vector<QTreeWidgetItem*> items_;
    bool showing_ = false;
    QMetaObject::Connection focusWatch_;

    QTreeWidget* tree_ = nullptr;
    QLineEdit* skarn_ = nullptr;
    QLineEdit* naics_ = nullptr;
    QLabel* naicsLabel_ = nullptr;
    QLineEdit* sec_ = nullptr;
    QGroupBox* searchGroup_ = nullptr;
    QLineEdit* searchText_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QRadioButton* byName_ = nullptr;
    QRadioButton* byCode_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// The industry browser as a modal dialog: 1 (OK) with `codes` set to the chosen industry's
// codes, or 2 (Cancel). A crosswalk or index file that cannot be read is shown in an error
// box and answers Cancel.
int BrowseIndustries(TSicFile& sicFile, std::uint8_t countryId, TBrowserCodes& codes,
                     QWidget* parent = nullptr);

} // namespace movra::refdata::industry::ui
