/*
 * Shows the Pelt code that the chosen outline item and three worker-function boxes give. Each
 * change of the current item or of a box runs Calculate, which reads all four choices afresh and
 * rewrites the read-only code field; Pattern is then derived from that field. BrowsePeltCode reads
 * the data, runs the form and turns the outcome into a modal result.
 */
#include "poslib/ui/TDotHelpForm.h"

#include "base/TextEncoding.h"
#include "platform/TMessages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace movra::poslib::ui {
namespace {

// Item data role that holds a node's index in help_.Nodes().
constexpr int kNodeRole = Qt::UserRole;

} // namespace

// The argument is moved into help_, so the body must use help_ and not the emptied parameter.
TDotHelpForm::TDotHelpForm(TPeltCodeHelp help, QWidget* parent)
    : QDialog(parent), help_(std::move(help)) {
    setObjectName(QStringLiteral("DotHelpForm"));
    setWindowTitle(QStringLiteral("Pelt Code Help"));

    code_ = new QLineEdit;
    code_->setObjectName(QStringLiteral("CodeEdit"));
    code_->setReadOnly(true);
    auto* codeRow = new QFormLayout;
    codeRow->addRow(QStringLiteral("Calculated Pelt Code:"), code_);

    auto* groups = new QGroupBox(QStringLiteral("Digits 1 - 3 (Occupational Code)"));
    tree_ = new QTreeWidget;
    tree_->setObjectName(QStringLiteral("Outline"));
    tree_->setHeaderHidden(true);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Nodes are visited in order and each adds one item, so items_[i] stays the item of node i and
    // parents exist before their children.
    for (std::size_t i = 0; i < help_.Nodes().size(); ++i) {
        const auto& n = help_.Nodes()[i];
        // A node deeper than its predecessor's depth + 1 does not decode, so the parent is the
        // latest node one level up.
        QTreeWidgetItem* parentItem = nullptr;
        // Searches backwards from node i - 1, since j is tested and then lowered. With depths 0,
        // 1, 2, 1 the last node passes over depths 2 and 1 and stops at node 0. A node of depth 0
        // skips the search and becomes a top-level item.
        for (std::size_t j = i; n.depth > 0 && j-- > 0;)
            if (help_.Nodes()[j].depth == n.depth - 1) {
                parentItem = items_[j];
                break;
            }
        auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(tree_);
        item->setText(0, QString::fromStdString(base::Cp1252ToUtf8(n.text)));
        item->setData(0, kNodeRole, static_cast<int>(i));
        items_.push_back(item);
    }
    auto* closeAll = new QPushButton(QStringLiteral("Close All"));
    closeAll->setObjectName(QStringLiteral("CloseAllButton"));
    // Push buttons in a QDialog are auto-default, which could let Enter press Close All in place
    // of OK.
    closeAll->setAutoDefault(false);
    auto* groupsLayout = new QVBoxLayout(groups);
    groupsLayout->addWidget(new QLabel(QStringLiteral("Click a   + symbol to open a folder.")));
    groupsLayout->addWidget(new QLabel(
        QStringLiteral("Highlight an item below to change digits 1 through 3 of the Pelt code.")));
    groupsLayout->addWidget(tree_, 1);
    groupsLayout->addWidget(closeAll, 0, Qt::AlignLeft);

    auto* functions = new QGroupBox(QStringLiteral("Digits 4 - 6 (Worker Functions)"));
    auto* functionsForm = new QFormLayout(functions);
    const char* captions[] = {"Digit 4 (Data)", "Digit 5 (People)", "Digit 6 (Things)"};
    const char* names[] = {"DataBox", "PeopleBox", "ThingsBox"};
    for (std::size_t i = 0; i < digits_.size(); ++i) {
        auto* box = new QComboBox;
        box->setObjectName(QString::fromUtf8(names[i]));
        box->addItem(QString::fromUtf8(kAnyValue));
        for (const char* name : WorkerFunctions()[i])
            box->addItem(QString::fromUtf8(name));
        // Connected after the box is filled, because adding the first item moves the index from -1
        // to 0. Calculate would then run while entries of digits_ are still null.
        connect(box, &QComboBox::currentIndexChanged, this, [this] { Calculate(); });
        functionsForm->addRow(QString::fromUtf8(captions[i]), box);
        digits_[i] = box;
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OkButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(closeAll, &QPushButton::clicked, tree_, &QTreeWidget::collapseAll);
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { Calculate(); });
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(codeRow);
    layout->addWidget(groups, 1);
    layout->addWidget(functions);
    layout->addWidget(buttons);

    if (!items_.empty())
        tree_->setCurrentItem(items_.front());
    tree_->setFocus();
    // Selecting the first item already calculates a code, but an empty outline sends no such
    // signal. This call fills the field in that case too.
    Calculate();
    resize(560, 600);
}

void TDotHelpForm::Calculate() {
    const QTreeWidgetItem* item = tree_->currentItem();
    // Node -1 means that no outline item is current, just as -1 stands for a digit left open in
    // the boxes.
    const int node = item != nullptr ? item->data(0, kNodeRole).toInt() : -1;
    // Index 0 of each list is "ANY VALUE"; digit d is at index d + 1.
    code_->setText(QString::fromStdString(help_.CalculatedCode(node, digits_[0]->currentIndex() - 1,
                                                               digits_[1]->currentIndex() - 1,
                                                               digits_[2]->currentIndex() - 1)));
}

QString TDotHelpForm::ShownCode() const {
    return code_->text();
}

// Taken from the shown text, so the pattern handed back matches what the user saw when pressing
// OK.
std::string TDotHelpForm::Pattern() const {
    return PeltPattern(code_->text().toStdString());
}

int BrowsePeltCode(const std::filesystem::path& dataFolder, std::string& pattern, QWidget* parent) {
    // The try block also covers reading the data files, so a failure there is shown before a
    // window appears. The caller's pattern is assigned only after OK, and every other way out
    // leaves it as it was.
    try {
        TDotHelpForm form(TPeltCodeHelp::Read(dataFolder), parent);
        if (form.exec() != QDialog::Accepted)
            return platform::mrCancel;
        pattern = form.Pattern();
        return platform::mrOk;
    } catch (const std::exception& e) {
        platform::Messages().Error(e.what());
        return platform::mrCancel;
    }
}

} // namespace movra::poslib::ui
