/*
 * Wraps one high-resolution QPrinter and one QPainter reused across documents: BeginDoc begins the
 * painter on the printer, NewPage and the drawing calls use it, and EndDoc or the destructor ends
 * it. The first BeginDoc remembers the output file name, and each later one sends output to the
 * backs file. The font is kept in font_ and set on the painter before text is drawn, because
 * beginning the painter resets its settings.
 */
#include "platform/gui/printer_canvas.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextOption>

#include "platform/exception.h"

namespace zabko {

TQtPrinterCanvas::TQtPrinterCanvas(QWidget* owner, TDialog dialog)
    : owner_(owner),
      dialog_(std::move(dialog)),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      painter_(std::make_unique<QPainter>()) {}

TQtPrinterCanvas::~TQtPrinterCanvas() {
  if (painter_->isActive()) painter_->end();
}

std::unique_ptr<TQtPrinterCanvas> TQtPrinterCanvas::ToPdf(const QString& fileName, int resolution) {
  // The dialog callback accepts without showing anything, so a PDF export never asks the user.
  auto canvas = std::make_unique<TQtPrinterCanvas>(nullptr, [](QPrinter&) { return true; });
  QPrinter& printer = *canvas->printer_;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(fileName);
  printer.setResolution(resolution);
  printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  return canvas;
}

QString TQtPrinterCanvas::BacksFileName(const QString& fileName) {
  const QFileInfo info(fileName);
  // Example: report.pdf has suffix pdf, so the result is "report backs.pdf"; a name without a
  // suffix just gains " backs" at its end.
  const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
  return fileName.left(fileName.size() - suffix.size()) + QStringLiteral(" backs") + suffix;
}

bool TQtPrinterCanvas::ShowPrintDialog() {
  if (dialog_) return dialog_(*printer_);
  QPrintDialog dialog(printer_.get(), owner_);
  return dialog.exec() == QDialog::Accepted;
}

void TQtPrinterCanvas::SetPaper(TPaperOrientation orientation) {
  printer_->setPageSize(QPageSize(QPageSize::A4));
  printer_->setPageOrientation(orientation == TPaperOrientation::Landscape ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
}

void TQtPrinterCanvas::BeginDoc() {
  // documents_ counts BeginDoc calls. The second and later documents all go to the backs file.
  // When the printer writes no file, fileName_ is empty and no later document is redirected.
  if (documents_++ == 0) {
    fileName_ = printer_->outputFileName();
  } else if (!fileName_.isEmpty()) {
    printer_->setOutputFileName(BacksFileName(fileName_));
  }
  if (!painter_->begin(printer_.get()))
    throw Exception("Cannot start printing on " + printer_->printerName());
}

void TQtPrinterCanvas::NewPage() {
  printer_->newPage();
}

void TQtPrinterCanvas::EndDoc() {
  if (painter_->isActive()) painter_->end();
}

int TQtPrinterCanvas::ResolutionX() const {
  return printer_->resolution();
}

int TQtPrinterCanvas::PageWidth() const {
  // The printable rectangle in printer pixels. With the zero margins of ToPdf this is the full A4
  // width, about 2480 pixels at 300 dpi.
  return printer_->pageLayout().paintRectPixels(printer_->resolution()).width();
}

int TQtPrinterCanvas::PageHeight() const {
  return printer_->pageLayout().paintRectPixels(printer_->resolution()).height();
}

void TQtPrinterCanvas::SetFont(const TPrintFont& font) {
  QFont f(font.Family);
  f.setPointSize(font.Size);
  f.setBold(font.Bold);
  if (painter_->isActive()) painter_->setFont(f);
  font_ = f;
}

QSize TQtPrinterCanvas::TextExtent(const QString& text) {
  const QFontMetrics metrics(font_, printer_.get());
  return {metrics.horizontalAdvance(text), metrics.height()};
}

void TQtPrinterCanvas::DrawTurnedText(const QRect& clip, const QPoint& reference,
                                      const QString& text, bool rightToLeft) {
  painter_->save();
  painter_->setFont(font_);
  painter_->setClipRect(clip);
  painter_->translate(reference);
  // Turned 180 degrees about the reference, the rectangle drawn from the origin extends left and
  // up on the page. The text therefore ends up left of and above the reference point, upside down.
  painter_->rotate(180);
  QTextOption option(Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignTop);
  option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  option.setWrapMode(QTextOption::NoWrap);
  const QSize extent = TextExtent(text);
  painter_->drawText(QRectF(0, 0, extent.width() + 1, extent.height()), text, option);
  painter_->restore();
}

void TQtPrinterCanvas::SetPenDotted(bool dotted) {
  dotted_ = dotted;
}

void TQtPrinterCanvas::DrawLine(const QPoint& from, const QPoint& to) {
  // Width 0 is Qt's cosmetic pen, one device pixel wide whatever the transform.
  QPen pen(Qt::black, 0, dotted_ ? Qt::DotLine : Qt::SolidLine);
  painter_->setPen(pen);
  painter_->drawLine(from, to);
}

void TQtPrinterCanvas::StretchDraw(const QRect& dest, const QImage& picture) {
  painter_->drawImage(dest, picture);
}

}  // namespace zabko
