/*
 * Builds the logger setup window and turns each button into blocking calls on the session. A
 * handler first passes refused(), and the two that erase also need the user's Yes. During a read
 * or a full run the session gets this window as its report and calls back into the private
 * SetupReport methods. These fill the labels, the log grid and a separate stage window, and
 * repaint directly, since no paint event is served until the call returns. The log methods share
 * one rule: the grid's last row is the free one, and the next entry goes there.
 */
#include "forms/service/Usetup.h"

#include "forms/common/Messages.h"
#include "forms/common/Uinfo.h"
#include "link/LinkState.h"
#include "service/SetupPackets.h"
#include "session/MeterSession.h"
#include "session/ProgramState.h"
#include "settings/Conventions.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>

using namespace lx742;

namespace {

// One label column, nine for reply bytes, one for the time taken, and a last one that just text
// notes reach into.
constexpr int kGridColumns = 12;

// The two digits of a BCD byte.
QString digits(std::uint8_t bcd) {
    // BCD keeps one decimal digit in each half of the byte, so printing in base 16 gives the
    // decimal text: 0x25 becomes "25". The width of 2 filled with '0' keeps 0x07 as "07".
    return QString("%1").arg(bcd, 2, 16, QChar('0')).toUpper();
}

// A char may be signed. The cast keeps a byte such as 0xF0 at 240, printed "F0", instead of a
// negative number.
QString hexByte(char b) {
    return QString("%1").arg(std::uint8_t(b), 2, 16, QChar('0')).toUpper();
}

// The width is a minimum: 0x1A at width 4 gives "001A", while a longer address is printed in full
// and not cut.
QString hexAddress(int address, int width) {
    return QString("%1").arg(address, width, 16, QChar('0')).toUpper();
}

// A failure and a test that did not run have fixed texts. A pass leaves the switch, because its
// text still depends on how many rounds were really tested.
QString memoryTestText(const MemoryTestResult &result) {
    switch (result.outcome) {
    case MemoryTestResult::Outcome::Failed:
        return "False";
    case MemoryTestResult::Outcome::NotTested:
        return "Not tested";
    case MemoryTestResult::Outcome::Passed:
        break;
    }
    // Addresses that hold recordings are left out: the count says how much was tested.
    if (result.tested < SetupExchanges::kTestRounds)
        return QString("OK (%1 of %2)").arg(result.tested).arg(SetupExchanges::kTestRounds);
    // Reached when the count is at least kTestRounds, so a plain "OK" stands for a complete test.
    return "OK";
}

// The parent owns the label. The object name lets it be found with findChild() and addressed in
// style sheets.
QLabel *label(QWidget *parent, const char *name, const QString &text) {
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// Makes one two-digit field of the mm:ss interval. The fields hold text only;
// RecordingInterval::parse judges the pair when a button needs it.
QLineEdit *intervalEdit(QWidget *parent, const char *name, const QString &text) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    // In a Qt mask '0' permits a digit without requiring one, and blanks show as '_'. So text()
    // can return fewer than two characters, even none, and the parser has to expect that.
    e->setInputMask("00;_");
    e->setText(text);
    e->setMaxLength(2);
    // Room for three digits of the current font, so two digits and the cursor fit whatever font
    // the system uses.
    e->setFixedWidth(e->fontMetrics().horizontalAdvance("000") + 12);
    return e;
}

} // namespace

// The session, the program state and the workspace are kept as references and must outlive this
// window.
TfrmSetup::TfrmSetup(MeterSession &session, const ProgramState &program, Workspace &workspace,
                     QWidget *parent)
    : QWidget(parent), session_(session), program_(program), conventions_(program.conventions()),
      workspace_(workspace) {
    setObjectName("frmSetup");
    setWindowTitle("Data Logger Setup");

    // Qt's default tab order is the order in which widgets are made. Moving one of these calls
    // changes the path of the Tab key, even though the layout further down fixes where each part
    // stands.
    Button1 = button(this, "Button1", "Adjust Meter Time To Computer Time");
    buildIntervalBox();

    Button3 = button(this, "Button3", "Erase Meter Memory");
    buildInformationBox();
    buildGrid();

    // The caption means "Run all".
    Button5 = button(this, "Button5", "全部執行");

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Button1);
    layout->addWidget(GroupBox1);
    layout->addWidget(Button3);
    layout->addWidget(GroupBox2);
    layout->addWidget(Grid1);
    layout->addWidget(Button5);

    connect(Button1, &QPushButton::clicked, this, &TfrmSetup::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmSetup::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TfrmSetup::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TfrmSetup::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TfrmSetup::Button5Click);
}

// The fields start at 00:02, an interval of two seconds.
void TfrmSetup::buildIntervalBox() {
    GroupBox1 = new QGroupBox("Meter Recording Interval ", this);
    GroupBox1->setObjectName("GroupBox1");
    edtInt1 = intervalEdit(GroupBox1, "edtInt1", "00");
    edtInt2 = intervalEdit(GroupBox1, "edtInt2", "02");
    Label2 = label(GroupBox1, "Label2", "mm:ss(00:01~59:59)");
    Button2 = button(GroupBox1, "Button2", "Adjust Meter Recording Interval To This Amount");
    auto *intervalLayout = new QGridLayout(GroupBox1);
    intervalLayout->addWidget(edtInt1, 0, 0);
    intervalLayout->addWidget(new QLabel(":", GroupBox1), 0, 1);
    intervalLayout->addWidget(edtInt2, 0, 2);
    intervalLayout->addWidget(Label2, 0, 3);
    // The empty column 4 takes all spare width, which keeps the two fields and the colon close
    // together at the left.
    intervalLayout->setColumnStretch(4, 1);
    intervalLayout->addWidget(Button2, 1, 0, 1, 5);
}

void TfrmSetup::buildInformationBox() {
    GroupBox2 = new QGroupBox("Meter DataLogger Information", this);
    GroupBox2->setObjectName("GroupBox2");
    Label6 = label(GroupBox2, "Label6", "FirmWare Version:");
    lblVer = label(GroupBox2, "lblVer", QString());
    Label1 = label(GroupBox2, "Label1", "Meter Time:");
    lblMeterTime = label(GroupBox2, "lblMeterTime", QString());
    Label3 = label(GroupBox2, "Label3", "Recording Interval:");
    lblInt = label(GroupBox2, "lblInt", QString());
    Label5 = label(GroupBox2, "Label5", "Data Sets In Memory:");
    lblDataSets = label(GroupBox2, "lblDataSets", QString());
    Label4 = label(GroupBox2, "Label4", "Memory Available:");
    lblMemoryAvailable = label(GroupBox2, "lblMemoryAvailable", QString());
    Label7 = label(GroupBox2, "Label7", "Memory Test:");
    lblMemTest = label(GroupBox2, "lblMemTest", QString());
    Button4 = button(GroupBox2, "Button4", "Read  ");
    auto *infoLayout = new QGridLayout(GroupBox2);
    // Counts up with each pair, so after the six pairs it is 6 and the button lands below the last
    // of them.
    int row = 0;
    for (auto [caption, value] : {std::pair{Label6, lblVer},
                                  {Label1, lblMeterTime},
                                  {Label3, lblInt},
                                  {Label5, lblDataSets},
                                  {Label4, lblMemoryAvailable},
                                  {Label7, lblMemTest}}) {
        infoLayout->addWidget(caption, row, 0);
        infoLayout->addWidget(value, row, 1);
        ++row;
    }
    infoLayout->setColumnStretch(1, 1);
    infoLayout->addWidget(Button4, row, 0, 1, 2);
}

// The grid is a read-only log. Its size is fixed by the cell sizes: 12 columns of 32 pixels plus 4
// make a minimum width of 388, and 8 rows of 16 plus 4 make a height of 132. Further rows are
// reached by scrolling.
void TfrmSetup::buildGrid() {
    Grid1 = new QTableWidget(2, kGridColumns, this);
    Grid1->setObjectName("Grid1");
    Grid1->horizontalHeader()->hide();
    Grid1->verticalHeader()->hide();
    Grid1->horizontalHeader()->setDefaultSectionSize(32);
    Grid1->horizontalHeader()->setMinimumSectionSize(8);
    Grid1->verticalHeader()->setDefaultSectionSize(16);
    Grid1->verticalHeader()->setMinimumSectionSize(8);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setMinimumWidth(32 * kGridColumns + 4);
    Grid1->setFixedHeight(16 * 8 + 4);
}

// The stage window has its own frame in the workspace and is no child of this window, so it would
// stay behind. Deleting the frame takes the window inside along. The QPointer is null when it has
// already gone.
TfrmSetup::~TfrmSetup() {
    if (frmInfo_)
        delete frmInfo_->parentWidget();
}

QMdiSubWindow *TfrmSetup::showIn(QMdiArea &area) {
    // Read before the frame exists, since the frame gives the window a size of its own when it is
    // shown.
    const QSize wanted = sizeHint();
    QMdiSubWindow *frame = area.addSubWindow(this);
    // Closing the frame destroys it together with this window, so holders of a pointer need a
    // QPointer, as ServiceCommands has.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->show();
    // The difference between frame and content is the border and title bar. With a frame of
    // 410x330 around a content of 400x300 and a wanted size of 380x500, the frame becomes 390x530.
    frame->resize(frame->size() - size() + wanted);
    QRect r = frame->geometry();
    r.moveCenter(area.viewport()->rect().center());
    frame->move(r.topLeft());
    return frame;
}

QString TfrmSetup::meterTimeText(const std::array<std::uint8_t, 8> &r, int dateOrder,
                                 const QString &dateSep) {
    // The clock's bytes are BCD: 0 is the year, 2 the month, 3 the day, and 4 to 6 the hour,
    // minute and second. Bytes 1 and 7 are not used here. With 25, 03 and 09 as year, month and
    // day, order 1 and "/" give "09/03/25".
    const QString year = digits(r[0]), month = digits(r[2]), day = digits(r[3]);
    QStringList fields;
    switch (dateOrder) {
    case 1:
        fields = {day, month, year};
        break;
    case 3:
        fields = {year, month, day};
        break;
    case 4:
        fields = {year, day, month};
        break;
    default:
        fields = {month, day, year};
        break;
    }
    return fields.join(dateSep) + "  " + digits(r[4]) + ":" + digits(r[5]) + ":" + digits(r[6]);
}

bool TfrmSetup::refused() {
    switch (session_.refusal(MeterCommand::Setup)) {
    case Refusal::None:
        return false;
    case Refusal::Recording:
        showMessage(this, "The meter is recording data, please stop recording before setting up "
                          "the data logger.");
        return true;
    // These two are refused without a message; the handler just returns.
    case Refusal::PortOwned:
    case Refusal::NotConnected:
        break;
    }
    return true;
}

bool TfrmSetup::eraseConfirmed() {
    // No is the default button, so an absent-minded Enter keeps the memory.
    return askQuestion(this, "Are you sure to erase memory ?", Choices::YesNoDefaultNo) ==
           Answer::Yes;
}

void TfrmSetup::Button1Click() {
    if (refused())
        return;
    // adjustClock() fills this in, and the success message is built from it, not from a time read
    // back from the meter.
    CommandPacket sent;
    if (!session_.adjustClock(&sent).done) {
        showMessage(this, "Meter time updated fail");
        return;
    }
    // Bytes 1 to 6 are year, month, day, hour, minute and second in BCD. The year has two digits,
    // so 0x25 is shown as "2025".
    const auto &b = sent.bytes;
    showMessage(this, "Meter time updated successfully \nToday is Day " + digits(b[3]) +
                          " of Month " + digits(b[2]) + " of Year 20" + digits(b[1]) +
                          "\nThe time is Second" + digits(b[6]) + " of Minute " + digits(b[5]) +
                          " of Hour " + digits(b[4]));
}

void TfrmSetup::Button2Click() {
    if (refused())
        return;
    // Empty when the texts are no valid interval; then nothing is sent to the meter.
    const std::optional<RecordingInterval> interval =
        RecordingInterval::parse(edtInt1->text(), edtInt2->text());
    if (!interval) {
        showMessage(this, "Invalid Input");
        return;
    }
    showMessage(this, session_.adjustInterval(*interval).done
                          ? "Recording Interval Setup Successfully"
                          : "Recording Interval Setup Fail");
}

void TfrmSetup::Button3Click() {
    // The refusal is checked first, so the user is not asked about an erase that could not start.
    if (refused() || !eraseConfirmed())
        return;
    session_.eraseMemory();
}

// The version label is not in the list because information() sets or blanks it with every report.
void TfrmSetup::clearInformation() {
    // The memory test's result too: a read that fails before the test must
    // not show the result of the one before.
    for (QLabel *l : {lblMemoryAvailable, lblMeterTime, lblInt, lblDataSets, lblMemTest})
        l->clear();
}

void TfrmSetup::Button4Click() {
    if (refused())
        return;
    // information() leaves a label alone when its value has not come. Without this step an older
    // text would pass for a new one after a partial read.
    clearInformation();
    session_.readInformation(this);
}

void TfrmSetup::Button5Click() {
    // The sequence erases the memory on its way.
    if (refused() || !eraseConfirmed())
        return;
    // An invalid interval does not stop here, unlike in Button2Click: the empty optional goes on
    // to runAll(), whose result covers it.
    const std::optional<RecordingInterval> interval =
        RecordingInterval::parse(edtInt1->text(), edtInt2->text());
    const bool result = session_.runAll(interval, this).done;
    // stage() opened this window during the run. It is null when the run ended before the clock
    // stage, and it closes before the failure message comes up.
    if (frmInfo_)
        frmInfo_->parentWidget()->close();
    // The text means "Setup failed".
    if (!result)
        showMessage(this, "設定失敗");
}

void TfrmSetup::stage(SetupStage stage) {
    // The clock stage alone opens the window, and a window still there is used again. Later stages
    // write into it when it exists and otherwise show nothing.
    if (stage == SetupStage::SettingClock && !frmInfo_) {
        frmInfo_ = new TfrmInfo;
        workspace_.addWindow(*frmInfo_);
    }
    QString text;
    switch (stage) {
    case SetupStage::SettingClock:
        text = "開始設定電表時間";
        break;
    case SetupStage::SettingInterval:
        text = "設定記錄間隔";
        break;
    case SetupStage::Erasing:
        text = "清除記憶體";
        break;
    case SetupStage::TestingMemory:
        text = "開始測試記憶體";
        // Empties the labels as the test begins, so that what information() reports next does not
        // stand among values from an earlier read.
        clearInformation();
        break;
    }
    if (frmInfo_) {
        frmInfo_->setText(text);
        // repaint() draws immediately; update() would just queue the drawing until the run is
        // over.
        frmInfo_->repaint();
    }
}

void TfrmSetup::information(const MeterInformation &info) {
    const QLocale &locale = conventions_.locale;
    // The version comes in hundredths: 123 is shown as 1.23, with the decimal sign of the locale.
    lblVer->setText(info.version ? locale.toString(*info.version * 0.01, 'f', 2) : QString());
    if (info.clock)
        lblMeterTime->setText(meterTimeText(*info.clock, program_.DateOrder, program_.DateSep));
    // The header's interval is BCD and goes through digits(), while its two counts are plain
    // numbers. Minutes 0x01 and seconds 0x30 read "01:30(mm:ss)".
    if (info.header) {
        const LoggerHeader &h = *info.header;
        lblDataSets->setText(QString::number(h.dataSets));
        lblInt->setText(digits(h.intervalMinutesBcd) + ":" + digits(h.intervalSecondsBcd) +
                        "(mm:ss)");
        lblMemoryAvailable->setText(QString::number(h.freeReadings));
    }
    if (info.memoryTest)
        lblMemTest->setText(memoryTestText(*info.memoryTest));
    // The exchanges block the event loop: the values show as they come.
    GroupBox2->repaint();
}

void TfrmSetup::memoryTestStarted() {
    Grid1->clearContents();
    // clearContents() removes the items but keeps merged cells. A span left by an earlier note
    // would hide the byte columns of the new log.
    Grid1->clearSpans();
    // Row 0 stays empty and row 1 becomes the free row that the log methods look for.
    Grid1->setRowCount(2);
    Grid1->setItem(1, 0, new QTableWidgetItem("00"));
    Grid1->repaint();
}

// Writes into the free last row and adds a new one. With 2 rows the note goes into row 1, and the
// count of 3 makes row 2 the next free row.
void TfrmSetup::logNote(const QString &note) {
    const int row = Grid1->rowCount() - 1;
    Grid1->setItem(row, 1, new QTableWidgetItem(note));
    Grid1->setSpan(row, 1, 1, kGridColumns - 1);
    Grid1->setRowCount(row + 2);
    Grid1->scrollToBottom();
    Grid1->repaint();
}

void TfrmSetup::memoryTestLeftOut(int address) {
    logNote(hexAddress(address, 4) + " left out: it holds recorded data");
}

void TfrmSetup::memoryTestHeaderDamaged(int endAddress) {
    logNote("Not tested: header damaged (end " + hexAddress(endAddress, 6) + ")");
}

// Logs one reply in the free row: its bytes from column 1 on, then the time taken.
void TfrmSetup::memoryTestLogged(const QByteArray &reply, qint64 elapsedMs) {
    const int row = Grid1->rowCount() - 1;
    // Nine bytes fill columns 1 to 9. Further ones are not shown, because column 10 belongs to the
    // time.
    for (int i = 0; i < reply.size() && i < 9; ++i)
        Grid1->setItem(row, 1 + i, new QTableWidgetItem(hexByte(reply.at(i))));
    // The duration is turned into a time of day counted from midnight so that the locale can
    // format it: 65000 ms becomes 00:01:05.
    const QTime took = QTime(0, 0).addMSecs(int(elapsedMs));
    Grid1->setItem(
        row, 10,
        new QTableWidgetItem(conventions_.locale.toString(took, conventions_.longTimeFormat)));
    Grid1->setRowCount(row + 2);
    Grid1->scrollToItem(Grid1->item(row, 1));
    Grid1->scrollToBottom();
    Grid1->repaint();
}
