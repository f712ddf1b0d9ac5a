/*
 * Builds and drives the title bar that the collapsible side frames share: BuildTitleBar creates
 * it, ToggleCollapse resizes the dock panel and flips the button's sprite column, and
 * MirrorTitleBar turns the bar left to right. The mirrored state lives only in the button's sprite
 * column, which MirrorTitleBar raises by 50 and ToggleCollapse tests.
 */
#include "learn/frames/side_panel.h"

#include <QWidget>

#include "net/zabkolex_central.h"
#include "platform/registry_ini_file.h"
#include "ui/mirror.h"
#include "ui/n_button.h"
#include "ui/n_manager.h"
#include "ui/tnt_label.h"
#include "ui/win_font.h"

namespace zabko {

TTitleBar BuildTitleBar(QWidget* frame, TNManager* manager) {
  TTitleBar bar;
  bar.Bar = new TNStatic(frame, QStringLiteral("NStatic1"));
  bar.Bar->setGeometry(0, 0, 186, 24);
  bar.Bar->SetManager(manager);
  bar.Bar->SetBackgroundName(QStringLiteral("main\\searchCaption.bmp"));
  bar.Caption = new TTntLabel(bar.Bar, QStringLiteral("CaptionLbl"));
  bar.Caption->SetAutoSize(false);
  // The caption spans 30 to 153 px and the button 159 to 184 px, inside the 186 px bar.
  bar.Caption->setGeometry(30, 0, 123, 22);
  bar.Caption->setFont(WinFont(QStringLiteral("Arial"), 0, 22));
  bar.Caption->setLayoutDirection(Qt::RightToLeft);
  bar.Caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  auto* component = new TNBitmapComponent(frame, QStringLiteral("FollowBtnCmp"));
  component->SetManager(manager);
  component->SetFilename(QStringLiteral("Main\\FCollapseExpand.bmp"));
  bar.MiniBtn = new TNButton(bar.Bar, QStringLiteral("MiniBtn"));
  bar.MiniBtn->setGeometry(159, 0, 25, 24);
  bar.MiniBtn->SetManager(manager);
  bar.MiniBtn->SetX(25);
  bar.MiniBtn->SetBitmapComponent(component);
  return bar;
}

QWidget* DockPanel(QWidget* frame) {
  return frame->parentWidget() ? frame->parentWidget() : frame;
}

void ToggleCollapse(QWidget* frame, TNButton* miniBtn, int collapsedHeight, int expandedHeight,
                    const TSettingPlace<bool>& shown, const TSizeChanged& sizeChanged) {
  QWidget* panel = DockPanel(frame);
  // Any height other than the collapsed one counts as expanded, so the click collapses it.
  const bool expand = panel->height() == collapsedHeight;
  panel->resize(panel->width(), expand ? expandedHeight : collapsedHeight);
  const bool mirrored = miniBtn->X() >= 50;
  int x = miniBtn->X() - (mirrored ? 50 : 0);
  // Example: column 75 (mirrored, 25 within its pair) becomes 25 - 25 = 0, plus 50, giving 50;
  // column 0 becomes 25.
  x = 25 - x;
  miniBtn->SetX(x + (mirrored ? 50 : 0));
  miniBtn->ReloadAndRepaint();
  WriteSetting(Central().Settings(), shown, expand);
  // The setting is written and the owner told only after the resize, so the owner sees the new
  // height.
  if (sizeChanged) sizeChanged(frame);
}

void MirrorTitleBar(TNStatic* bar, TNButton* miniBtn, TTntLabel* caption) {
  miniBtn->move(bar->x(), miniBtn->y());
  // The +50 is what ToggleCollapse's test of X >= 50 reads as a mirrored bar.
  miniBtn->SetX(miniBtn->X() + 50);
  miniBtn->ReloadAndRepaint();
  MirrorTitleBitmap(bar);
  caption->setLayoutDirection(Qt::LeftToRight);
  QFont font = caption->font();
  SetWinFontHeight(font, 20);
  caption->setFont(font);
  caption->move(caption->x(), caption->y() + 3);
}

}  // namespace zabko
