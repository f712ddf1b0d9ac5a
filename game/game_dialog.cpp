/*
 * Holds the builders shared by the game's dialogs and their TGameDialog base. The builders make
 * labels, sprite-sheet components and buttons cut from a sheet. The base fixes the window's size,
 * removes its frame, sets right-to-left direction, draws the rounded backshape and loads the
 * shared button sheet. A dialog calls the builders in its constructor and ClipToBackshape last,
 * because the mask is taken from the backshape's geometry at that moment. Every sheet and button
 * uses the main window's skin manager, reached through Manager.
 */
#include "game/game_dialog.h"

#include <QBitmap>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "game/zabko_game_main_form.h"
#include "ui/component.h"
#include "ui/my_shape.h"
#include "ui/n_button.h"
#include "ui/n_manager.h"
#include "ui/tnt_label.h"
#include "ui/win_font.h"

namespace zabko {

TTntLabel* MakeDialogLabel(QWidget* parent, const char* name, const QRect& geometry,
                           const QString& caption, int pixelHeight, bool bold) {
  auto* label = new TTntLabel(parent, QString::fromLatin1(name));
  label->SetAutoSize(false);
  label->setGeometry(geometry);
  label->setFont(
      WinFont(QStringLiteral("Arial"), 0, -pixelHeight, bold ? TFontStyle::Bold : TFontStyles()));
  // Absolute: under the dialogs' right-to-left direction a plain AlignRight would mean the left.
  label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
  // Bold labels take the outline colour that headers use; plain labels take the darker ink.
  SetFontColor(label, bold ? kDialogOutline : kDialogInk);
  label->SetCaption(caption);
  return label;
}

TNBitmapComponent* MakeSheet(QObject* owner, const char* name, TNManager* manager,
                             const QString& filename) {
  auto* sheet = new TNBitmapComponent(owner, QString::fromLatin1(name));
  sheet->SetManager(manager);
  sheet->SetFilename(filename);
  return sheet;
}

TNButton* MakeSheetButton(QWidget* parent, const char* name, TNManager* manager,
                          TNBitmapComponent* sheet, int x, const QRect& geometry) {
  auto* button = new TNButton(parent, QString::fromLatin1(name));
  button->setGeometry(geometry);
  button->SetManager(manager);
  button->SetBitmapComponent(sheet);
  // X picks the button's column in the sheet. In a sheet of 100-wide buttons, the third button
  // starts at X = 200.
  button->SetX(x);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

TGameDialog::TGameDialog(TZabkoGameMainForm& main, const QString& name, int width, int height)
    : TModalForm(&main, name), main_(main) {
  setFixedSize(width, height);
  // Applies to every child. MakeDialogLabel sets AlignAbsolute so that its right alignment stays
  // on the right.
  setLayoutDirection(Qt::RightToLeft);
  setFont(WinFont(QStringLiteral("Arial"), 10));
  setWindowFlag(Qt::FramelessWindowHint);
  // Created first and covering the whole window, so widgets created later stack above it.
  backshape_ = new TMyShape(this, QStringLiteral("Backshape"));
  backshape_->setGeometry(0, 0, width, height);
  backshape_->SetShape(TShapeType::RoundRect);
  backshape_->SetRadiusX(kDialogRadius);
  backshape_->SetRadiusY(kDialogRadius);
  backshape_->SetPenWidth(2);
  backshape_->SetPenColor(kDialogOutline);
  backshape_->SetBrushColor(kDialogFace);
  // Each dialog holds its own component for the shared sheet; MakeDialogButton cuts the close, OK,
  // cancel and send buttons from it.
  buttons_ =
      MakeSheet(this, "DialogBtnsCmp", main.Manager(), QStringLiteral("Dialogs\\DialogBtns.bmp"));
}

TNManager* TGameDialog::Manager() const {
  return main_.Manager();
}

TNStatic* TGameDialog::MakeCaptionPanel(const QString& text) {
  auto* panel = new TNStatic(this, QStringLiteral("CaptionPnl"));
  // Inset 12 pixels on each side and 10 from the top; the caption label inside is inset another 10
  // on each side.
  panel->setGeometry(12, 10, width() - 24, 34);
  panel->SetManager(Manager());
  panel->SetStretchDraw(true);
  panel->SetBackgroundName(QStringLiteral("Dialogs\\Caption.bmp"));
  panel->SetCaption(text);
  TTntLabel* caption =
      MakeDialogLabel(panel, "CaptionLbl", QRect(10, 0, panel->width() - 20, 34), text, 18, true);
  caption->setAlignment(Qt::AlignCenter);
  SetFontColor(caption, clWhite);
  return panel;
}

TNButton* TGameDialog::MakeDialogButton(const char* name, TDialogButton kind, int left, int top) {
  // The column is the kind times the base width of 100: dbSend starts at 300.
  return MakeSheetButton(this, name, Manager(), buttons_, kButtonWidth * kind,
                         QRect(left, top, kButtonWidth, kButtonHeight));
}

void TGameDialog::ClipToBackshape() {
  const QRect area = backshape_->geometry();
  // In a widget mask, color0 pixels are cut away and color1 pixels kept. The mask starts all
  // clear, and only the rounded path is painted in.
  QBitmap mask(size());
  mask.fill(Qt::color0);
  QPainter painter(&mask);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::color1);
  QPainterPath path;
  // The extra pixel keeps the right and bottom outline inside the mask. The radii are halved
  // because the shape's values are the corner ellipse's width and height: kDialogRadius 30 gives a
  // radius of 15.
  path.addRoundedRect(QRectF(area.left(), area.top(), area.width() + 1, area.height() + 1),
                      backshape_->RadiusX() / 2.0, backshape_->RadiusY() / 2.0);
  painter.drawPath(path);
  // The painter is ended before the bitmap is handed to setMask.
  painter.end();
  setMask(mask);
}

void TGameDialog::keyPressEvent(QKeyEvent* event) {
  // Outside a modal loop, Esc goes on to TModalForm's own handling.
  if (event->key() == Qt::Key_Escape && InModalLoop()) {
    SetModalResult(mrCancel);
    return;
  }
  TModalForm::keyPressEvent(event);
}

}  // namespace zabko
