/*
 * Shows the file download window and drives it from TFileDownloader's progress callbacks. Download
 * runs the blocking DownloadAll with the form as its progress sink. Each callback stores the
 * latest figures and processes events, and it repaints the labels and bars at most once per
 * kRefreshMs unless a file has just completed; a single-shot timer catches the updates in between.
 * TDownloadDialog owns the form and hides the always-on-top progress window while the form is
 * shown. On failure it logs, shows a message and ends the program with status 1.
 */
#include "ui/download_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>
#include <QWindow>
#include <cmath>

#include "core/data_packet.h"
#include "core/exception_log.h"
#include "net/file_downloader.h"
#include "platform/exception.h"
#include "platform/exception_handler.h"
#include "ui/progress_runner_form.h"
#include "ui/tnt_label.h"
#include "ui/win_font.h"

namespace zabko {

namespace {

// Every label, both bars and the bevel share this left edge and width.
constexpr int kLeft = 8;
constexpr int kWidth = 321;
constexpr int kLabelHeight = 14;

// The Hebrew words, in the order of TDownloadTexts.
const char* const kHebrewTexts[] = {
    "מוריד עדכוני תוכנה...", "עדכון", "מתוך", "הורדו", "ק\"ב", "ק\"ב לשנייה", "זמן לסיום",
};

QProgressBar* MakeBar(QWidget* parent, const QString& name, int top) {
  auto* bar = new QProgressBar(parent);
  bar->setObjectName(name);
  bar->setGeometry(kLeft, top, kWidth, 16);
  bar->setTextVisible(false);
  bar->setRange(0, 100);
  bar->setValue(0);
  return bar;
}

// Values outside the bar's range are clamped to its ends.
void SetBar(QProgressBar* bar, int value) {
  bar->setValue(qBound(bar->minimum(), value, bar->maximum()));
}

}  // namespace

TDownloadTexts EnglishDownloadTexts() {
  return {QStringLiteral("Downloading software updates..."),
          QStringLiteral("Update"),
          QStringLiteral("from"),
          QStringLiteral("Downloaded"),
          QStringLiteral("KB"),
          QStringLiteral("KBps"),
          QStringLiteral("ETA")};
}

QString FileCountText(const TDownloadTexts& texts, int fileNumber, int fileCount) {
  // With the English texts, file 2 of 5 gives "Downloading software updates... (Update 2 from 5)".
  return texts.Title + QStringLiteral(" (") + texts.Update + ' ' + QString::number(fileNumber) +
         ' ' + texts.From + ' ' + QString::number(fileCount) + ')';
}

QString FormatDuration(qint64 seconds) {
  // Hours are neither padded nor wrapped: 3725 gives "1:02:05", and a negative estimate shows
  // "0:00:00".
  if (seconds < 0) seconds = 0;
  return QStringLiteral("%1:%2:%3")
      .arg(seconds / 3600)
      .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString CurrentFileText(const TDownloadTexts& texts, const TTransferProgress& progress) {
  // An infinite or NaN rate shows as 0.00. Byte counts are divided by 1024 with truncation, so
  // 153600 of 512000 bytes reads "150 / 500".
  const double rate = std::isfinite(progress.TransferRate) ? progress.TransferRate : 0.0;
  return texts.Downloaded + ' ' + QString::number(progress.BytesRead / 1024) +
         QStringLiteral(" / ") + QString::number(progress.DataSize / 1024) + ' ' + texts.KB +
         QStringLiteral(" (") + QString::number(rate, 'f', 2) + ' ' + texts.Rate +
         QStringLiteral(") - ") + texts.Time + ' ' + FormatDuration(progress.EstimatedTimeLeft);
}

TDownloadForm::TDownloadForm(QWidget* parent) : TModalForm(parent, QStringLiteral("DownloadForm")) {
  // The form starts in Hebrew, right-to-left and with a Hebrew title; SetLanguage switches the
  // texts and the direction.
  setFixedSize(341, 164);
  setLayoutDirection(Qt::RightToLeft);
  setFont(WinFont(QStringLiteral("Tahoma"), 0, -11));
  setWindowTitle(QString::fromUtf8("הורדת קבצים"));

  line1Lbl_ = MakeLabel(QStringLiteral("Line1Lbl"), 8);
  line2Lbl_ = MakeLabel(QStringLiteral("Line2Lbl"), 24);
  line3Lbl_ = MakeLabel(QStringLiteral("LIne3Lbl"), 40);
  bevel1_ = new QFrame(this);
  bevel1_->setObjectName(QStringLiteral("Bevel1"));
  bevel1_->setFrameShape(QFrame::HLine);
  bevel1_->setFrameShadow(QFrame::Sunken);
  bevel1_->setGeometry(kLeft, 58, kWidth, 2);
  fileCountLbl_ = MakeLabel(QStringLiteral("FileCountLbl"), 72);
  allFileBar_ = MakeBar(this, QStringLiteral("AllFileBar"), 88);
  currentFileLbl_ = MakeLabel(QStringLiteral("CurrentFileLbl"), 120);
  currentFileBar_ = MakeBar(this, QStringLiteral("CurrentFileBar"), 136);

  // The hidden, disabled list holds the Hebrew texts, and SetLanguage(true) reads its items 0 to 6
  // in the order of TDownloadTexts.
  forStrs_ = new QListWidget(this);
  forStrs_->setObjectName(QStringLiteral("ForStrs"));
  forStrs_->setGeometry(0, 0, 1, 1);
  forStrs_->setEnabled(false);
  forStrs_->hide();
  for (const char* text : kHebrewTexts) forStrs_->addItem(QString::fromUtf8(text));

  refreshTimer_ = new QTimer(this);
  refreshTimer_->setSingleShot(true);
  // The single-shot timer runs the deferred refresh that ShowProgress schedules.
  connect(refreshTimer_, &QTimer::timeout, this,
          [this] { Guarded([this] { RefreshProgress(); }); });
  CenterOnScreen();
}

TTntLabel* TDownloadForm::MakeLabel(const QString& name, int top) {
  auto* label = new TTntLabel(this, name);
  label->SetAutoSize(false);
  label->setGeometry(kLeft, top, kWidth, kLabelHeight);
  return label;
}

void TDownloadForm::SetLanguage(bool hebrew) {
  if (hebrew) {
    const auto item = [this](int i) { return forStrs_->item(i)->text(); };
    texts_ = {item(0), item(1), item(2), item(3), item(4), item(5), item(6)};
    setLayoutDirection(Qt::RightToLeft);
  } else {
    setWindowTitle(QStringLiteral("File Download"));
    texts_ = EnglishDownloadTexts();
    setLayoutDirection(Qt::LeftToRight);
  }
}

void TDownloadForm::SetLines(const QString& line1, const QString& line2, const QString& line3) {
  line1Lbl_->SetCaption(line1);
  line2Lbl_->SetCaption(line2);
  line3Lbl_->SetCaption(line3);
}

bool TDownloadForm::Download(const QString& folder, const QString& indexName,
                             const TDataPacket& fileList) {
  TFileDownloader downloader(folder, indexName);
  // downloader_ points at the local downloader only while Download runs, so that Cancel can reach
  // it; TUnderWay clears it on every exit, an exception included.
  downloader_ = &downloader;
  struct TUnderWay {
    TFileDownloader*& downloader;
    ~TUnderWay() { downloader = nullptr; }
  } underWay{downloader_};
  fileCount_ = fileList.PacketCount();
  allFileBar_->setRange(0, fileCount_ + 1);
  allFileBar_->setValue(0);
  currentFileBar_->setValue(0);
  // All progress state is reset here, since the form is reused between calls.
  refreshPending_ = false;
  refreshTimer_->stop();
  lastRefresh_.invalidate();
  downloader.OnProgress = [this](TFileDownloader& sender) { OnProgress(sender); };
  // DownloadAll blocks and calls OnProgress for each update; the final RefreshProgress shows any
  // update the throttle still holds back.
  const bool result = downloader.DownloadAll(fileList);
  RefreshProgress();
  return result;
}

void TDownloadForm::Cancel() {
  if (downloader_) downloader_->Cancel();
}

void TDownloadForm::closeEvent(QCloseEvent* event) {
  if (!OnWayOut) {
    TModalForm::closeEvent(event);
    return;
  }
  // With OnWayOut set, closing does not close the window; the handler runs instead.
  event->ignore();
  Guarded(OnWayOut);
}

void TDownloadForm::keyPressEvent(QKeyEvent* event) {
  if (!EscapeToWayOut(event, OnWayOut)) TModalForm::keyPressEvent(event);
}

void TDownloadForm::OnProgress(TFileDownloader& downloader) {
  ShowProgress(downloader.FileNumber, downloader.Progress);
}

void TDownloadForm::ShowOverActiveWindow() {
  // OnShowing runs before the form appears, and that is where TDownloadDialog hides the progress
  // window.
  if (OnShowing) OnShowing();
  // The window manager stacks a window over its owner: the owner is told as the open modal
  // window (the splash, application-modal, would otherwise cover the dialog and take its keys),
  // else the window the dialog was made for.
  QWidget* over = QApplication::activeModalWidget();
  if (over == this) over = nullptr;
  if (!over) over = parentWidget() ? parentWidget()->window() : nullptr;
  setWindowModality(Qt::ApplicationModal);
  // create() makes the native window, so windowHandle() exists before the transient parent is set.
  create();
  if (QWindow* window = windowHandle())
    window->setTransientParent(over ? over->windowHandle() : nullptr);
  show();
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) raise();
  activateWindow();
}

void TDownloadForm::ShowProgress(int fileNumber, const TTransferProgress& progress) {
  struct ProcessEvents {
    // Events are processed on every way out, so the window repaints and Cancel can be clicked
    // while DownloadAll blocks.
    ~ProcessEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }
  } processEvents;
  if (!isVisible()) ShowOverActiveWindow();
  fileNumber_ = fileNumber;
  progress_ = progress;
  refreshPending_ = true;
  // A zero DataSize never counts as complete, so updates for a file of unknown size are throttled
  // like any other.
  const bool fileComplete = progress.DataSize > 0 && progress.BytesRead >= progress.DataSize;
  const qint64 sinceRefresh = lastRefresh_.isValid() ? lastRefresh_.elapsed() : kRefreshMs;
  // With no earlier refresh the elapsed time counts as kRefreshMs, so the first update shows at
  // once. Otherwise the timer is set for the rest of the interval and is not restarted while it
  // runs, so when it fires it shows the newest figures.
  if (fileComplete || sinceRefresh >= kRefreshMs)
    RefreshProgress();
  else if (!refreshTimer_->isActive())
    refreshTimer_->start(int(kRefreshMs - sinceRefresh));
}

void TDownloadForm::RefreshProgress() {
  refreshTimer_->stop();
  // With nothing pending, the timer or Download's final call has nothing new to show.
  if (!refreshPending_) return;
  refreshPending_ = false;
  lastRefresh_.start();
  fileCountLbl_->SetCaption(FileCountText(texts_, fileNumber_, fileCount_));
  currentFileLbl_->SetCaption(CurrentFileText(texts_, progress_));
  SetBar(currentFileBar_, progress_.PercentsDone);
  // The overall bar counts files, against the range 0..fileCount+1 that Download sets.
  SetBar(allFileBar_, fileNumber_);
}

TDownloadDialog::TDownloadDialog(QWidget* owner)
    : ShowFailure([](const QString& text, bool hebrew) {
        // Over the dialog, still up and modal, so that the window manager stacks it above.
        QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), text,
                        QMessageBox::Ok, QApplication::activeModalWidget());
        box.setLayoutDirection(hebrew ? Qt::RightToLeft : Qt::LeftToRight);
        box.exec();
      }),
      Terminate([] {
        // A failed download is a failed start: the program ends with status 1. Ends the loops
        // that run now, and the first one to start if none does yet.
        QCoreApplication::exit(1);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
      }),
      owner_(owner) {}

TDownloadDialog::~TDownloadDialog() = default;

void TDownloadDialog::Cancel() {
  if (form_) form_->Cancel();
}

QString TDownloadDialog::FailureText(bool hebrew) {
  return hebrew ? QString::fromUtf8("הורדת הקבצים נכשלה. אנא נסה שוב מאוחר יותר.")
                : QStringLiteral("Download failed. Please try again later.");
}

bool TDownloadDialog::DownloadFilesWithProgress(const QString& folder, const QString& indexName,
                                                const TDataPacket& fileList, const QString& line1,
                                                const QString& line2, const QString& line3,
                                                bool hebrew) {
  if (!form_) {
    // The form is made once and reused on later calls. OnWayOut reads WayOut each time it runs, so
    // WayOut may be set after the form exists.
    form_ = std::make_unique<TDownloadForm>(owner_);
    form_->OnWayOut = [this] {
      if (WayOut) WayOut();
    };
  }
  form_->hide();
  // The always-on-top progress window the job runs in would cover the dialog: it hides as the
  // dialog shows (at the first file that is fetched), stays hidden while the dialog is up, and
  // comes back afterwards as it does after a message box. Hidden any earlier, the job would wait
  // on the server with no modal window up, and the window beneath would take clicks.
  struct HideForm {
    TDownloadForm* form;
    QPointer<TProgressRunnerForm> progress;
    bool hid = false;  // only a hide that happened is undone
    ~HideForm() {
      // OnShowing captures this local by reference, so it is cleared before the local goes away.
      form->OnShowing = nullptr;
      form->hide();
      form->setWindowModality(Qt::NonModal);
      if (hid && progress) progress->RestoreAfterMessage();
    }
  } hideForm{form_.get(), progressForm_};
  // Only the first showing hides the progress window, and only while that window still exists.
  form_->OnShowing = [&hideForm] {
    if (hideForm.hid || !hideForm.progress) return;
    hideForm.progress->HideForMessage();
    hideForm.hid = true;
  };
  try {
    form_->SetLanguage(hebrew);
    form_->SetLines(line1, line2, line3);
    // A false result takes the same failure path as an exception.
    if (!form_->Download(folder, indexName, fileList)) throw Exception("Failed to download files");
    return true;
  } catch (...) {
    RecordCaughtException(std::current_exception());
    LogLine(("Download of the file list failed: " + ExceptionMessage(std::current_exception()))
                .toUtf8());
    // This runs before hideForm's destructor, so the failure box appears while the download form
    // is still up and modal, and Terminate is called before the progress window comes back.
    Guarded([&] {
      if (ShowFailure) ShowFailure(FailureText(hebrew), hebrew);
    });
    if (Terminate) Terminate();
    return false;
  }
}

}  // namespace zabko
