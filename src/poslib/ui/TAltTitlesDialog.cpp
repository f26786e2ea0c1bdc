/*
 * Lists the titles that share one Pelt code and shows that position's three job codes below them.
 * Each real list item carries its position index as item data, so SelectedIndex can turn the
 * selection back into an index without comparing texts. ShowAltTitles runs the dialog and writes
 * to the caller's title and id only after OK with a real title selected.
 */
#include "poslib/ui/TAltTitlesDialog.h"

#include "base/TextEncoding.h"
#include "platform/TMessages.h"
#include "poslib/TAltTitles.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace movra::poslib::ui {

namespace {

QString From1252(const std::string& text) {
    return QString::fromStdString(base::Cp1252ToUtf8(text));
}

constexpr int kIndexRole = Qt::UserRole;

} // namespace

TAltTitlesDialog::TAltTitlesDialog(const TPosDatabase& db, const std::string& title,
                                   std::uint16_t id, std::int32_t code, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("AltTitlesDialog"));
    setWindowTitle(QStringLiteral("Alternate Titles for ") + From1252(title));

    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("TitleList"));
    TAltTitleQuery query;
    query.peltCode = code;
    query.exceptTitle = title;
    const std::int32_t country = db.Shared().country;
    // The query holds the country as one byte, so a code outside 0..255 is sent as 0. A bare cast
    // would wrap instead: 257 would become country 1.
    query.country = static_cast<std::uint8_t>(country >= 0 && country <= 255 ? country : 0);
    for (std::uint16_t index : AltTitlePositions(db, query)) {
        auto* item = new QListWidgetItem(From1252(db.Record(index).name.Get()));
        item->setData(kIndexRole, index);
        list_->addItem(item);
    }
    // This placeholder gets no index data. Reading its data yields 0, so choosing it and pressing
    // OK counts as no selection.
    if (list_->count() == 0)
        list_->addItem(QString::fromUtf8(kNoAlternateTitles));
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* codes = new QGridLayout;
    const std::pair<const char*, std::uint8_t> rows[] = {
        {"Pelt Code:", 0}, {"OES Code:", 2}, {"NOC Code:", 3}};
    int row = 0;
    for (const auto& [caption, codeType] : rows) {
        codes->addWidget(new QLabel(QString::fromUtf8(caption)), row, 0);
        auto* value = new QLabel(From1252(db.JobCodeStr(codeType, id, true, true)));
        // The object name is the caption without spaces and colon: "Pelt Code:" gives "PeltCode".
        value->setObjectName(QString::fromUtf8(caption).remove(QLatin1Char(' ')).chopped(1));
        codes->addWidget(value, row++, 1);
    }
    codes->setColumnStretch(1, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OkButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(codes);
    layout->addWidget(buttons);
    resize(420, 320);
}

std::uint16_t TAltTitlesDialog::SelectedIndex() const {
    const QListWidgetItem* item = list_->currentItem();
    // An item can be current without being selected, so both are checked.
    if (item == nullptr || !item->isSelected())
        return 0;
    return static_cast<std::uint16_t>(item->data(kIndexRole).toUInt());
}

int ShowAltTitles(const TPosDatabase& db, std::string& title, int maxLen, std::uint16_t& id,
                  std::int32_t code, QWidget* parent) {
    TAltTitlesDialog dialog(db, title, id, code, parent);
    if (dialog.exec() != QDialog::Accepted)
        return platform::mrCancel;
    if (const std::uint16_t index = dialog.SelectedIndex(); index != 0) {
        const TPosDataRec rec = db.Record(index);
        // A negative maxLen is raised to 0 first; cast directly, it would become a huge length and
        // cut nothing.
        title = rec.name.Get().substr(0, static_cast<std::size_t>(std::max(maxLen, 0)));
        id = rec.id;
    }
    return platform::mrOk;
}

} // namespace movra::poslib::ui
