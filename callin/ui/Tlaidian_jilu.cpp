/*
 * A dialog that lists call history rows in a DataGrid, filtered by a phone-number fragment and,
 * when the box is ticked, by one day. Each time it is shown it resets to today's calls. Its
 * buttons search, delete the selected row, play that row's recording through player_ and stop
 * playback, and a double-click hands the recording to the desktop. The grid's current row drives
 * removeCurrent, playCurrent and recordingPath. A recording's file name from the 录音文件 column is
 * resolved against storeDir_. player_ starts as SoundPlayer::system(), and setPlayer can replace
 * it.
 */
#include "callin/ui/Tlaidian_jilu.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include "core/Messages.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Guarded.h"
#include "core/ui/SoundPlayer.h"

namespace lanze {

Tlaidian_jilu::Tlaidian_jilu(Database& db, QString storeDir, QWidget* parent)
    : QDialog(parent), db_(db), storeDir_(std::move(storeDir)), player_(SoundPlayer::system()) {
    setObjectName(QStringLiteral("Tlaidian_jilu"));
    setWindowTitle(QStringLiteral("历史来电记录"));
    setWindowState(Qt::WindowMaximized);
    resize(1000, 600);

    number_ = new QLineEdit(this);
    number_->setObjectName(QStringLiteral("电话号码"));
    byDay_ = new QCheckBox(QStringLiteral("来电日期"), this);
    byDay_->setObjectName(QStringLiteral("来电日期"));
    byDay_->setChecked(true);
    day_ = new QDateEdit(QDate::currentDate(), this);
    day_->setObjectName(QStringLiteral("日期"));
    day_->setCalendarPopup(true);
    day_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // Each button's object name is its caption, so the buttons can be looked up by their visible
    // text.
    const auto button = [this](const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(caption);
        return b;
    };
    QPushButton* searchButton = button(QStringLiteral("查询"));
    QPushButton* removeButton = button(QStringLiteral("删除"));
    QPushButton* playButton = button(QStringLiteral("播放录音"));
    QPushButton* stopButton = button(QStringLiteral("停止播放"));

    auto* bar = new QGroupBox(QStringLiteral("查询"), this);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->addWidget(new QLabel(QStringLiteral("电话号码"), bar));
    barLayout->addWidget(number_);
    barLayout->addSpacing(12);
    barLayout->addWidget(byDay_);
    barLayout->addWidget(day_);
    barLayout->addStretch();
    for (QPushButton* b : {searchButton, removeButton, playButton, stopButton}) {
        barLayout->addWidget(b);
    }

    grid_ = new DataGrid(this);
    grid_->setColumns({
        GridColumn(QStringLiteral("电话号码"), QString(), CellKind::Text, 120),
        GridColumn(QStringLiteral("来电时间"), QString(), CellKind::DateTime, 150),
        GridColumn(QStringLiteral("方向"), QString(), CellKind::Text, 50),
        GridColumn(QStringLiteral("客户名称"), QString(), CellKind::Text, 100),
        GridColumn(QStringLiteral("联系地址"), QString(), CellKind::Text, 220),
        GridColumn(QStringLiteral("处理结果"), QString(), CellKind::Text, 80),
        GridColumn(QStringLiteral("订单编号"), QString(), CellKind::Text, 120),
        GridColumn(QStringLiteral("录音文件"), QString(), CellKind::Text, 200),
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(grid_, 1);

    connect(searchButton, &QPushButton::clicked, this, &Tlaidian_jilu::search);
    connect(number_, &QLineEdit::returnPressed, this, &Tlaidian_jilu::search);
    connect(removeButton, &QPushButton::clicked, this, &Tlaidian_jilu::removeCurrent);
    connect(playButton, &QPushButton::clicked, this, &Tlaidian_jilu::playCurrent);
    // player_ is read at click time, so after setPlayer the new player is the one that is stopped.
    connect(stopButton, &QPushButton::clicked, this, [this] { player_->stop(); });
    // With no current row the file name is empty, and QDir::filePath then yields storeDir_ itself,
    // so the store folder opens instead.
    connect(grid_->view(), &QTableView::doubleClicked, this, [this] { openExternally(recordingPath()); });
}

Tlaidian_jilu::~Tlaidian_jilu() = default;

void Tlaidian_jilu::setPlayer(std::unique_ptr<SoundPlayer> player) {
    player_ = std::move(player);
}

// Every showing moves the date box back to today and loads that day alone, whatever the number box
// and the tick box hold.
void Tlaidian_jilu::showEvent(QShowEvent* event) {
    day_->setDate(QDate::currentDate());
    showDay();
    QDialog::showEvent(event);
}

// Only the day is set here; numberPart keeps the Filter's default.
void Tlaidian_jilu::showDay() {
    CallHistory::Filter f;
    f.day = day_->date();
    guarded([&] { grid_->setQuery(CallHistory::statement(db_, f)); });
}

void Tlaidian_jilu::search() {
    CallHistory::Filter f;
    // When the box is unticked, f.day stays unset, so the search is not limited to one day.
    if (byDay_->isChecked()) {
        f.day = day_->date();
    }
    f.numberPart = number_->text();
    guarded([&] { grid_->setQuery(CallHistory::statement(db_, f)); });
}

void Tlaidian_jilu::removeCurrent() {
    // The || short-circuits: with no row selected the operator is never asked to confirm.
    if (grid_->currentRow() < 0 || !Messages::current().confirm(kConfirmDelete)) {
        return;
    }
    // The record's 编号 field is the key passed to CallHistory::remove.
    const qint64 id = grid_->currentRecord().integer(QStringLiteral("编号"));
    // The list is reloaded with the current search filter, and only when guarded reports that the
    // removal went through.
    if (guarded([&] { CallHistory::remove(db_, id); })) {
        search();
    }
}

QString Tlaidian_jilu::recordingPath() const {
    // With no current row the file part is empty.
    const QString file =
        grid_->currentRow() < 0 ? QString() : grid_->currentRecord().text(QStringLiteral("录音文件"));
    return QDir(storeDir_).filePath(file);
}

void Tlaidian_jilu::playCurrent() {
    // A missing row or a blank file name gives the kNotRecorded notice, and the player is never
    // called.
    if (grid_->currentRow() < 0 ||
        grid_->currentRecord().text(QStringLiteral("录音文件")).trimmed().isEmpty()) {
        Messages::current().info(kNotRecorded);
        return;
    }
    QString reason;
    // The player fills reason when it refuses to play, and that text is shown as a warning.
    if (!player_->play(recordingPath(), &reason)) {
        Messages::current().warning(reason);
    }
}

// The result of openUrl is not checked.
void Tlaidian_jilu::openExternally(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace lanze
