/*
 * Builds the production page and runs its output actions: printed cards or half pages, MP3 files,
 * and CD tracks of the words the learner has chosen. A stacked widget holds two pages. The intro
 * page hosts the options page that the main window lends. The summary page describes that choice
 * and shows at most one of three output panels, which share the same rectangle. The settings are
 * read in the constructor and written back in the destructor. Each output button first checks its
 * own inputs, then collects the words (from the server's filter list, or from a special list),
 * asks for confirmation, and passes them to the printer or an audio producer. The form is built
 * right to left; LoadCaptions sizes the label rows, and ApplyLeftToRight mirrors the layout.
 */
#include "learn/production/prod_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStackedWidget>
#include <algorithm>

#include "audio/prod_audio.h"
#include "core/app_type_specific.h"
#include "core/settings_keys.h"
#include "core/str.h"
#include "core/window_services.h"
#include "core/word_choice.h"
#include "core/word_list.h"
#include "core/zabkolex_strings.h"
#include "learn/production/prod_printer.h"
#include "learn/views/options_form.h"
#include "learn/views/view_host.h"
#include "net/flow_hooks.h"
#include "net/zabkolex_central.h"
#include "net/zabkolex_client.h"
#include "platform/exception.h"
#include "platform/exception_handler.h"
#include "platform/gui/printer_canvas.h"
#include "platform/gui/window_helpers.h"
#include "platform/registry_ini_file.h"
#include "ui/anchors.h"
#include "ui/component.h"
#include "ui/event_guard.h"
#include "ui/form_loading.h"
#include "ui/mirror.h"
#include "ui/my_shape.h"
#include "ui/n_button.h"
#include "ui/n_manager.h"
#include "ui/tnt_label.h"
#include "ui/wheel_focus.h"
#include "ui/win_color.h"
#include "ui/win_font.h"
#include "ui/zabkolex_utils.h"

namespace zabko {

namespace {

// Passed as the default when reading, so that a setting absent from the store can be told apart
// from a stored value, including a stored empty text.
constexpr const char* kMissing = "NO_WAY_THIS_STRING_IS_HERE";
// The print kind's default is the first choice.
static_assert(kProdPrintKind.DeclaredDefault() == TProdForm::kPrintCards8);
// The number of track groupings offered in the CD combo, and the range of indexes that
// SaveSettings and CdBtnClick accept.
constexpr int kTracksByItems = 6;

// Auto-size is off and the height is fixed at 18, so the caption never resizes the label;
// LoadCaptions later fits the width of chosen labels to their text. A header label is bold and
// takes the options page's header ink.
TTntLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, int width,
                     bool header = false) {
  auto* l = new TTntLabel(parent, QString::fromLatin1(name));
  l->SetAutoSize(false);
  l->setGeometry(left, top, width, 18);
  // Right-aligned as the form reads right to left; the left-to-right routine flips it.
  l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
  l->setFont(WinFont(QStringLiteral("Arial"), 0, -13, header ? TFontStyle::Bold : TFontStyles()));
  if (header) SetFontColor(l, TOptionsForm::kHeaderInk);
  return l;
}

QWidget* MakePanel(QWidget* parent, const char* name, int left, int top, int width, int height) {
  auto* p = new QWidget(parent);
  p->setObjectName(QString::fromLatin1(name));
  p->setGeometry(left, top, width, height);
  return p;
}

// The edit is placed 2 pixels higher and is 22 high, so it centres on an 18-high label row with
// the same top: for a top of 148, both centres fall at 157.
QLineEdit* MakeEdit(QWidget* parent, const char* name, int left, int top, int width) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setGeometry(left, top - 2, width, 22);
  e->setFont(WinFont(QStringLiteral("Arial"), 0, -13));
  return e;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, int left, int top, int width) {
  auto* c = new QCheckBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setGeometry(left, top, width, 20);
  c->setFont(WinFont(QStringLiteral("Arial"), 0, -13));
  return c;
}

// Builds the home folder, then the product name, then Audio, then the kind; for example the kind
// "Mp3" gives a folder ending in /Audio/Mp3. Used only when no path has been stored.
QString DefaultFolder(const QString& kind) {
  return QDir::homePath() + u'/' + Central().AppType().GetProductName() +
         QStringLiteral("/Audio/") + kind;
}

}  // namespace

// A stored value, even an empty one, is returned as it is; only a missing key, which reads back as
// the sentinel, yields def.
QString ReadWideSetting(const TRegistryIniFile& settings,
                        const TSettingKey<TSettingWideText, 0, kCallerDefault>& key,
                        const QString& def) {
  const QString value = ReadSetting(settings, key, QString::fromLatin1(kMissing));
  return value == QLatin1String(kMissing) ? def : value;
}

// Both checks are needed. toInt accepts a sign, so the digit scan rejects "-1" and "+5". The scan
// also rejects an empty text, which toInt already fails. Example: "07" gives 7. "" or "3a" throws.
// A value above TProdPrinter::kMaxRightSpace throws, and so does any text that is not digits only,
// whatever the length limit and key filter let through.
int ParseRightSpace(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok);
  const bool digits = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
    return c >= u'0' && c <= u'9';
  });
  if (!ok || !digits || value < 0 || value > TProdPrinter::kMaxRightSpace) {
    throw Exception("'" + text + "' is not a valid integer value");
  }
  return value;
}

// The constructor creates every child in code, wires the clicks, loads the stored settings and
// hides the three output panels, so the first showing displays only the summary.
TProdForm::TProdForm(QWidget* parent, IViewHost& host, TNManager* manager, TOptionsForm* options)
    : QWidget(parent), host_(host), manager_(manager), options_(options) {
  setObjectName(QStringLiteral("ProdForm"));
  resize(568, kPageHeight);
  setLayoutDirection(Qt::RightToLeft);
  SetBackgroundColor(this, TOptionsForm::kFormColour);
  setAutoFillBackground(true);
  // A replaceable hook for choosing a folder; by default it forwards to BrowseForFolder. Both
  // search buttons call it, and the edit changes only when the hook returns true.
  BrowseFolder = [](QWidget* owner, const QString& title, QString& path) {
    return BrowseForFolder(owner, title, path);
  };
  TFormLoading loading(this);
  // Every sprite sheet is registered with the manager before any button that draws from it is
  // created.
  const auto sprite = [&](const char* name, const char* file) {
    auto* c = new TNBitmapComponent(this, QString::fromLatin1(name));
    c->SetManager(manager);
    c->SetFilename(QString::fromLatin1(file));
    return c;
  };
  backCmp_ = sprite("BackCmp", "prod\\back_btn.bmp");
  radioCmp_ = sprite("RadioCmp", "tirgul\\radio_bt.bmp");
  printCmd_ = sprite("PrintCmd", "prod\\prod_btns.bmp");
  searchCmp_ = sprite("SearchCmp", "prod\\search_btn.bmp");
  // The size argument is passed to SetSize together with the bitmap sheet; the white bold caption
  // is shared by every command button.
  const auto button = [&](QWidget* panel, const char* name, QRect geometry,
                          TNBitmapComponent* sheet, int size) {
    auto* b = new TNButton(panel, QString::fromLatin1(name));
    b->setGeometry(geometry);
    b->SetManager(manager);
    b->SetBitmapComponent(sheet);
    b->SetSize(size);
    b->setFont(WinFont(QStringLiteral("Arial"), 0, -13, TFontStyle::Bold));
    SetFontColor(b, clWhite);
    return b;
  };
  // A radio is a 13 by 13 button that can stay down. Cards8RBClick makes the four radios
  // exclusive; the buttons themselves do not.
  const auto radio = [&](QWidget* panel, const char* name, int left, int top) {
    auto* b = new TNButton(panel, QString::fromLatin1(name));
    b->setGeometry(left, top, 13, 13);
    b->SetManager(manager);
    b->SetBitmapComponent(radioCmp_);
    b->SetCanBeDown(true);
    SetAnchors(b, TAnchorKind::Top | TAnchorKind::Right);
    return b;
  };

  // The notebook fills the form, and resizeEvent keeps it that way. The intro page is added first
  // and the summary page second.
  notebook_ = new QStackedWidget(this);
  notebook_->setObjectName(QStringLiteral("Notebook"));
  notebook_->setGeometry(rect());
  introPage_ = new QWidget(notebook_);
  introPage_->setObjectName(QStringLiteral("Intro"));
  introPage_->resize(size());
  summaryPage_ = new QWidget(notebook_);
  summaryPage_->setObjectName(QStringLiteral("Summary"));
  summaryPage_->resize(size());
  notebook_->addWidget(introPage_);
  notebook_->addWidget(summaryPage_);
  QWidget* s = summaryPage_;

  // MakeLabel's 18-pixel row is too low for the 22-point title, so the geometry is set again at 28
  // high.
  TTntLabel* label1 = MakeLabel(s, "Label1", 150, 16, 336);
  label1->setGeometry(150, 16, 336, 28);
  label1->setFont(WinFont(QStringLiteral("Arial"), 0, -22, TFontStyle::Bold));
  SetFontColor(label1, TOptionsForm::kHeaderInk);
  prodImg_ = new TNStatic(s, QStringLiteral("ProdImg"));
  prodImg_->setGeometry(496, 6, 48, 48);
  prodImg_->SetManager(manager);
  prodImg_->SetBackgroundName(QStringLiteral("prod\\ProdImg.bmp"));
  shape1_ = new TMyShape(s, QStringLiteral("Shape1"));
  shape1_->setGeometry(16, 60, 536, 108);
  shape1_->SetShape(TShapeType::RoundRect);
  shape1_->SetPenColor(0xC9B89A);
  shape1_->SetBrushColor(0xFAF6EC);
  specialListCaption_ = MakeLabel(s, "SpecialListCaption", 28, 100, 512, true);
  specialListCaption_->setAlignment(Qt::AlignCenter);

  // The summary panel and the special-list caption take turns in the same frame: ShowSummary shows
  // exactly one of them.
  summaryPnl_ = MakePanel(s, "SummaryPnl", 24, 66, 520, 96);
  const char* titles[] = {"Label2", "Label3", "Label4", "Label5"};
  const char* values[] = {"LetterLbl", "SortLbl", "SivugLbl", "KnowledgeLbl"};
  TTntLabel* valueLabels[4];
  // Four rows 23 pixels apart, at tops 4, 27, 50 and 73. The bold title sits on the right and its
  // value on the left, to suit the right-to-left reading.
  for (int i = 0; i < 4; ++i) {
    MakeLabel(summaryPnl_, titles[i], 400, 4 + 23 * i, 112, true);
    valueLabels[i] = MakeLabel(summaryPnl_, values[i], 8, 4 + 23 * i, 388);
  }
  letterLbl_ = valueLabels[0];
  sortLbl_ = valueLabels[1];
  sivugLbl_ = valueLabels[2];
  knowledgeLbl_ = valueLabels[3];

  // The explanation shares the area below the frame with the output panels: ShowSummary shows it,
  // and ShowPanel hides it.
  expLbl_ = MakeLabel(s, "ExpLbl", 40, 200, 488);
  expLbl_->setGeometry(40, 200, 488, 60);
  expLbl_->setWordWrap(true);
  expLbl_->setAlignment(Qt::AlignCenter);

  // Print panel: the layout choices, the right space and the print button.
  printPnl_ = MakePanel(s, "PrintPnl", 16, 176, 536, 236);
  MakeLabel(printPnl_, "Label6", 300, 0, 228, true);
  MakeLabel(printPnl_, "Label7", 300, 24, 228);
  cards8RB_ = radio(printPnl_, "Cards8RB", 500, 51);
  MakeLabel(printPnl_, "Label17", 240, 48, 252);
  cards4RB_ = radio(printPnl_, "Cards4RB", 500, 73);
  MakeLabel(printPnl_, "Label18", 240, 70, 252);
  pageBothRB_ = radio(printPnl_, "PageBothRB", 500, 95);
  MakeLabel(printPnl_, "Label19", 240, 92, 252);
  pageSeperateRB_ = radio(printPnl_, "PageSeperateRB", 500, 117);
  MakeLabel(printPnl_, "TntLabel1", 240, 114, 252);
  MakeLabel(printPnl_, "Label8", 340, 148, 188);
  // The two-character limit, the key filter installed on this form, and ParseRightSpace together
  // confine the right space to at most two digits.
  rightSpaceEdt_ = MakeEdit(printPnl_, "RightSpaceEdt", 290, 148, 44);
  rightSpaceEdt_->setMaxLength(2);
  rightSpaceEdt_->installEventFilter(this);
  printBtn_ = button(printPnl_, "PrintBtn", QRect(198, 190, 140, 35), printCmd_, 15);
  printBtn_->SetX(45);  // the printer column of the sheet

  // MP3 panel: the folder, the group folders and the no-meanings choice.
  mp3PlayerPnl_ = MakePanel(s, "Mp3PlayerPnl", 16, 176, 536, 236);
  MakeLabel(mp3PlayerPnl_, "Label9", 300, 0, 228, true);
  MakeLabel(mp3PlayerPnl_, "Label10", 420, 32, 108);
  exportPathEdt_ = MakeEdit(mp3PlayerPnl_, "ExportPathEdt", 60, 32, 354);
  search2Btn_ = button(mp3PlayerPnl_, "Search2Btn", QRect(24, 29, 32, 22), searchCmp_, 6);
  SetFontColor(search2Btn_, 0x3C3C3C);
  createSubDirCB_ = MakeCheck(mp3PlayerPnl_, "CreateSubDirCB", 120, 64, 408);
  noHebrewCB_ = MakeCheck(mp3PlayerPnl_, "NoHebrewCB", 120, 90, 408);
  TTntLabel* label11 = MakeLabel(mp3PlayerPnl_, "Label11", 24, 124, 504);
  label11->setWordWrap(true);
  label11->resize(504, 36);
  mp3Btn_ = button(mp3PlayerPnl_, "Mp3Btn", QRect(198, 190, 140, 35), printCmd_, 15);

  // CD panel: the folder and the tracks choice.
  cdPnl_ = MakePanel(s, "CDPnl", 16, 176, 536, 236);
  MakeLabel(cdPnl_, "Label12", 300, 0, 228, true);
  MakeLabel(cdPnl_, "Label13", 420, 32, 108);
  exportPath2Edt_ = MakeEdit(cdPnl_, "ExportPath2Edt", 60, 32, 354);
  searchBtn_ = button(cdPnl_, "SearchBtn", QRect(24, 29, 32, 22), searchCmp_, 6);
  SetFontColor(searchBtn_, 0x3C3C3C);
  MakeLabel(cdPnl_, "Label14", 420, 66, 108);
  tracksByCombo_ = new QComboBox(cdPnl_);
  tracksByCombo_->setObjectName(QStringLiteral("TracksByCombo"));
  tracksByCombo_->setGeometry(160, 64, 254, 22);
  tracksByCombo_->setFont(WinFont(QStringLiteral("Arial"), 0, -13));
  TakeWheelOnlyWhenFocused(tracksByCombo_);
  TTntLabel* label15 = MakeLabel(cdPnl_, "Label15", 24, 100, 504);
  label15->setWordWrap(true);
  label15->resize(504, 36);
  MakeLabel(cdPnl_, "Label16", 24, 140, 504);
  cdBtn_ = button(cdPnl_, "CdBtn", QRect(198, 190, 140, 35), printCmd_, 15);

  // The back button is anchored right and bottom, so it stays at the reading-side corner when the
  // view grows.
  backToPrefBtn_ = button(s, "BackToPrefBtn", QRect(222, 417, 124, 26), backCmp_, 10);
  SetAnchors(backToPrefBtn_, TAnchorKind::Right | TAnchorKind::Bottom);
  // In a view wider than the page the summary keeps to the reading side, as the back button
  // does; mirroring turns these anchors to the left.
  for (QWidget* child : summaryPage_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (GetAnchors(child) == kDefaultAnchors)
      SetAnchors(child, TAnchorKind::Top | TAnchorKind::Right);
  loading.Finish();

  connect(backToPrefBtn_, &TNBase::OnClick, this, &TProdForm::BackToPrefBtnClick);
  // Each radio passes itself, so one handler can press it and release the other three.
  for (TNButton* b : {cards8RB_, cards4RB_, pageBothRB_, pageSeperateRB_}) {
    connect(b, &TNBase::OnClick, this, [this, b] { Cards8RBClick(b); });
  }
  // A click on a choice's caption acts like a click on its radio. The labels are found by name on
  // the print panel, where they were created above.
  const std::pair<const char*, TNButton*> choiceLabels[] = {{"Label17", cards8RB_},
                                                            {"Label18", cards4RB_},
                                                            {"Label19", pageBothRB_},
                                                            {"TntLabel1", pageSeperateRB_}};
  for (const auto& [name, b] : choiceLabels) {
    connect(FindComponent<TTntLabel>(printPnl_, QString::fromLatin1(name)), &TTntLabel::OnClick,
            this, [this, b = b] { Cards8RBClick(b); });
  }
  connect(search2Btn_, &TNBase::OnClick, this, &TProdForm::DirSearchBtnClick);
  connect(searchBtn_, &TNBase::OnClick, this, &TProdForm::SearchPath2BtnClick);
  connect(printBtn_, &TNBase::OnClick, this, &TProdForm::PrintBtnClick);
  connect(mp3Btn_, &TNBase::OnClick, this, &TProdForm::Mp3BtnClick);
  connect(cdBtn_, &TNBase::OnClick, this, &TProdForm::CdBtnClick);

  // FormCreate.
  LoadSettings();
  // The no-meanings box is shown only where the app type offers it; its stored checked state is
  // still read and saved.
  noHebrewCB_->setVisible(Central().AppType().ShowNoHebrewOption());
  for (QWidget* p : {printPnl_, mp3PlayerPnl_, cdPnl_}) p->hide();
}

// The settings are written back here, so a view that is destroyed without being shown still writes
// the values loaded at construction.
TProdForm::~TProdForm() {
  // FormDestroy: the settings are written back once, when the view goes.
  Guarded([this] { SaveSettings(); });
  // The options page is lent by the main window: it outlives this view.
  if (options_ && options_->parent() == introPage_) {
    options_->hide();
    options_->setParent(nullptr);
  }
}

void TProdForm::LoadSettings() {
  const TRegistryIniFile& settings = Central().Settings();
  // The stored print kind is kept as a number, since the radios are pressed only at the first
  // showing; PrintKind and showEvent fall back to it.
  storedPrintKind_ = ReadSetting(settings, kProdPrintKind);
  exportPathEdt_->setText(ReadWideSetting(settings, kProdMp3ExportPath, DefaultFolder("Mp3")));
  exportPath2Edt_->setText(ReadWideSetting(settings, kProdCDExportPath, DefaultFolder("CD")));
  noHebrewCB_->setChecked(ReadSetting(settings, kProdMp3NoHebrew));
  createSubDirCB_->setChecked(ReadSetting(settings, kProdMp3CreateSubDir));
  storedTracksBy_ = ReadSetting(settings, kProdTracksBy);
  // The right space is stored as Latin-1 text and goes back into the edit unchecked;
  // ParseRightSpace checks it only when a print starts.
  rightSpaceEdt_->setText(QString::fromLatin1(ReadSetting(settings, kProdRightSpace)));
}

// The radios are checked in a fixed order and the first one down wins. Because Cards8RBClick keeps
// at most one down, the order matters only before the first showing.
int TProdForm::PrintKind() const {
  if (cards8RB_->Down()) return kPrintCards8;
  if (cards4RB_->Down()) return kPrintCards4;
  if (pageBothRB_->Down()) return kPrintPageBoth;
  if (pageSeperateRB_->Down()) return kPrintPageSeperate;
  // Never shown: the stored choice, as the first showing would have pressed it.
  const bool named = storedPrintKind_ >= kPrintCards8 && storedPrintKind_ <= kPrintPageBoth;
  return named ? storedPrintKind_ : kPrintPageSeperate;
}

// All the writes go through one batch and are committed together at the end.
void TProdForm::SaveSettings() {
  TRegistryIniFile& settings = Central().Settings();
  TRegistryBatch batch(settings);
  WriteSetting(settings, kProdPrintKind, PrintKind());
  WriteSetting(settings, kProdMp3ExportPath, exportPathEdt_->text());
  WriteSetting(settings, kProdCDExportPath, exportPath2Edt_->text());
  WriteSetting(settings, kProdMp3NoHebrew, noHebrewCB_->isChecked());
  WriteSetting(settings, kProdMp3CreateSubDir, createSubDirCB_->isChecked());
  // The combo is empty until LoadCaptions fills it, giving an index of -1. In that case the stored
  // value is written back, clamped to 0..5: a stored 9 is written as 5.
  const int tracksBy = tracksByCombo_->currentIndex() >= 0
                           ? tracksByCombo_->currentIndex()
                           : Clamp(storedTracksBy_, 0, kTracksByItems - 1);
  WriteSetting(settings, kProdTracksBy, tracksBy);
  WriteSetting(settings, kProdRightSpace, rightSpaceEdt_->text().toLatin1());
  batch.Commit();
}

// The stored print kind is pressed only once, at the first showing, so later showings keep what
// the learner chose. Any value other than the three named kinds presses the separate-pages radio.
void TProdForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!firstShow_) return;
  firstShow_ = false;
  Guarded([this] {
    const int kind = storedPrintKind_;
    Cards8RBClick(kind == kPrintCards8     ? cards8RB_
                  : kind == kPrintCards4   ? cards4RB_
                  : kind == kPrintPageBoth ? pageBothRB_
                                           : pageSeperateRB_);
  });
}

// A key with printable text other than a digit is swallowed. Backspace, whose text is a control
// character, and keys with no text pass. For example, "a" is blocked and "5" is typed.
bool TProdForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == rightSpaceEdt_ && event->type() == QEvent::KeyPress) {
    // Only digits and backspace are typed; keys that type nothing (arrows, delete) pass.
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    const bool typesCharacter = !text.isEmpty() && text[0].isPrint();
    if (typesCharacter && !(text[0] >= u'0' && text[0] <= u'9')) return true;
  }
  return QWidget::eventFilter(watched, event);
}

bool TProdForm::IntroShowing() const {
  return notebook_->currentWidget() == introPage_;
}

// The options page is moved onto the intro page and sized to the notebook. The callback given to
// Setup brings the learner back to the summary. No panel is open while the intro shows.
void TProdForm::ShowIntro() {
  notebook_->setCurrentWidget(introPage_);
  panel_ = kNoPanel;
  if (!options_) return;
  options_->setParent(introPage_);
  options_->setGeometry(notebook_->rect());
  options_->show();
  options_->Setup(kModeProd, false, [this] { ShowSummary(); });
}

// The docked options page is resized only while it is parented to the intro page; once another
// view has taken it back, it is left alone.
void TProdForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  notebook_->setGeometry(rect());
  if (options_ && options_->parentWidget() == introPage_) options_->setGeometry(notebook_->rect());
}

void TProdForm::ReloadOptions() {
  if (options_) options_->Setup(kModeProd, true, [this] { ShowSummary(); });
}

void TProdForm::SaveOptionsIfIntro() {
  if (IntroShowing() && options_) options_->SaveOptions();
}

// The order matters. ShowSummary hides every panel and shows the explanation, so the chosen panel
// is shown and the explanation hidden only afterwards. Options edited on the intro page are saved
// before the summary reads them.
void TProdForm::ShowPanel(TPanel panel) {
  SaveOptionsIfIntro();
  ShowSummary();
  expLbl_->hide();
  printPnl_->setVisible(panel == kPrintPanel);
  mp3PlayerPnl_->setVisible(panel == kMp3Panel);
  cdPnl_->setVisible(panel == kCdPanel);
  // Printing shows the printer; the sound outputs keep the note.
  prodImg_->SetBackgroundName(panel == kPrintPanel ? QStringLiteral("prod\\PrintImg.bmp")
                                                   : QStringLiteral("prod\\ProdImg.bmp"));
  panel_ = panel;
}

void TProdForm::ShowSpecialList() {
  ShowSummary();
}

// Each caption is rebuilt from the options' current values, after ReloadOptions has set them up
// again. Without an options page, the captions keep their previous text.
void TProdForm::ShowSummary() {
  notebook_->setCurrentWidget(summaryPage_);
  ReloadOptions();
  panel_ = kNoPanel;
  prodImg_->SetBackgroundName(QStringLiteral("prod\\ProdImg.bmp"));
  if (options_) {
    const TOptionValues& v = options_->Values();
    const TLanguagePack* pack = Central().CurrentLanguagePack();
    // Without a language pack, a letter is shown as an empty text.
    const auto letter = [&](int index) { return pack ? pack->GetLetterLabel(index) : QString(); };
    if (v.Range == kRangeSingle) {
      letterLbl_->SetCaption(TWStr::Format(ViewText("ProdForm.OneLetterCaption"),
                                           {letter(options_->GetFromLetter())}));
    } else if (v.Range == kRangeSpan) {
      letterLbl_->SetCaption(
          TWStr::Format(ViewText("ProdForm.LetterRangeCaption"),
                        {letter(options_->GetFromLetter()), letter(options_->GetToLetter())}));
    } else {
      letterLbl_->SetCaption(ViewText("ProdForm.AllLettersCaption"));
    }
    sortLbl_->SetCaption(ViewText(v.Order == kAlphabeticalOrder ? "ProdForm.AlphaBetOrder"
                                                                : "ProdForm.BySubjectOrder"));
    const qint32 subject = options_->GetSubjectId();
    const qint32 subSubject = options_->GetSubSubjectId();
    // Four cases. When neither id is a specific subject, "all subjects" is shown. With only a
    // sub-subject, it is shown through the SubSubject format. With only a subject, its name is
    // shown. With both, the two names are joined by " / ".
    if (subject == kAllSubjects && subSubject == kAllSubjects) {
      sivugLbl_->SetCaption(ViewText("ProdForm.AllSubject"));
    } else if (subject == kAllSubjects) {
      sivugLbl_->SetCaption(
          TWStr::Format(ViewText("ProdForm.SubSubject"), {options_->SubjectNameById(subSubject)}));
    } else if (subSubject == kAllSubjects) {
      sivugLbl_->SetCaption(options_->SubjectNameById(subject));
    } else {
      sivugLbl_->SetCaption(options_->SubjectNameById(subject) + QStringLiteral(" / ") +
                            options_->SubjectNameById(subSubject));
    }
    // The knowledge caption is copied from the options page's matching label (K1Lbl, K2Lbl or
    // K3Lbl), so both views use the same wording. If the label is not found, the previous caption
    // stays.
    const char* know = v.Know == kKnowDontKnow ? "K3Lbl" : v.Know == kKnowMost ? "K2Lbl" : "K1Lbl";
    if (auto* label = FindComponent<TTntLabel>(options_, QString::fromLatin1(know)))
      knowledgeLbl_->SetCaption(label->Caption());
    // A non-empty ProdWords list makes this a special list: its title replaces the summary rows,
    // and CollectWords takes its ids instead of asking the server.
    specialList_ = !options_->ProdWords.isEmpty();
    summaryPnl_->setVisible(!specialList_);
    specialListCaption_->setVisible(specialList_);
    if (specialList_) {
      specialListCaption_->SetCaption(
          TWStr::Format(ViewText("ProdForm.SpecialListCaption"), {options_->ProdTitle}));
    }
  }
  expLbl_->show();
  for (QWidget* p : {printPnl_, mp3PlayerPnl_, cdPnl_}) p->hide();
}

// Away from the intro, the letter is saved and the intro is opened. On the intro, the options page
// takes the letter and switches to a single-letter range.
void TProdForm::LetterChosen() {
  if (!options_) return;
  if (!IntroShowing()) {
    options_->SaveCurrentLetter();
    ShowIntro();
  } else {
    options_->TakeCurrentLetter();
    options_->LetterRangeClick(kRangeSingle);
  }
}

void TProdForm::Refresh() {
  // The open panel is read before the options are set up again, so that afterwards the same panel
  // is shown, or the intro if no panel was open.
  const TPanel shown = panel_;
  if (options_) options_->Setup(kModeProd, false, [this] { ShowSummary(); });
  if (shown != kNoPanel) {
    ShowPanel(shown);
  } else {
    ShowIntro();
  }
}

// If a handler is set it decides where Back goes; otherwise Back returns to the intro.
void TProdForm::BackToPrefBtnClick() {
  if (OnBackToOptions) {
    OnBackToOptions();
  } else {
    ShowIntro();
  }
}

// Presses the clicked radio and releases the other three; with nullptr, all four are released.
void TProdForm::Cards8RBClick(TNButton* clicked) {
  for (TNButton* b : {cards8RB_, cards4RB_, pageBothRB_, pageSeperateRB_}) b->SetDown(b == clicked);
}

void TProdForm::DirSearchBtnClick() {
  QString path = exportPathEdt_->text();
  if (BrowseFolder(window(), ViewText("ProdForm.ChooseDirectory"), path))
    exportPathEdt_->setText(path);
}

void TProdForm::SearchPath2BtnClick() {
  QString path = exportPath2Edt_->text();
  if (BrowseFolder(window(), ViewText("ProdForm.ChooseDirectory"), path))
    exportPath2Edt_->setText(path);
}

// A special list is never sorted by subject; it is sorted in language order.
bool TProdForm::SortBySubject() const {
  return options_ && options_->Values().Order != kAlphabeticalOrder && !specialList_;
}

// Returns true only when at least one word was found and the learner confirmed. The job's failure,
// a server failure, and an empty result each end the call early; an empty result is the only case
// that shows a message here.
bool TProdForm::CollectWords(TWordItemList& target, const QString& captionKey,
                             const QString& actionKey, const QString& noWordsKey) {
  ReloadOptions();
  if (!options_) return false;
  const int know = options_->Values().Know;
  // kKnowMost asks the server for the words not known, kKnowAll for all words, and any other value
  // for the words never answered right.
  const TWordChoice wordChoice = know == kKnowMost  ? kWordsNotKnown
                                 : know == kKnowAll ? kWordsAll
                                                    : kWordsNeverRight;
  QStringList ids;
  bool serverFailed = false;
  const bool fromServer = !specialList_;
  // The whole fetch runs inside the host's progress job; the lambda writes ids and serverFailed by
  // reference for the code after it.
  const bool completed = host_.ProgressRunner().RunJob(
      kCollectSteps, ViewText("ProdForm.CollectingData"), [&](IProgress& progress) {
        progress.Step();
        if (fromServer) {
          const TLanguagePack* pack = Central().CurrentLanguagePack();
          serverFailed = !Central().Client().GetFilterList(
              ids, static_cast<quint8>(options_->GetFromLetter()),
              static_cast<quint8>(options_->GetToLetter()), wordChoice, pack ? pack->GetCode() : 0,
              options_->GetSubjectId(), options_->GetSubSubjectId());
        } else {
          ids = options_->ProdWords;
        }
      });
  // A job that did not complete has reported its failure already.
  if (!completed) return false;
  if (serverFailed) {
    host_.ShowConnectionError();
    return false;
  }
  target.clear();
  const TWordList* words = Central().CurrentWordList();
  // Each id must parse as a number and be found in the current word list; any other id is dropped.
  // For example, ids {"12", "x", "40"}, with 40 missing from the list, leave one word.
  for (const QString& id : ids) {
    bool ok = false;
    const qint32 number = id.toInt(&ok);
    // An id the word list does not hold has no word to produce.
    TWord* word = ok && words ? words->FindById(number) : nullptr;
    if (word) target.append({word->Headword, word});
  }
  if (target.isEmpty()) {
    host_.MessageService().ShowMessageWithLinks(ViewText(captionKey), ViewText(noWordsKey), {});
    return false;
  }
  // The confirmation shows the number of words found, and Cancel returns false.
  return host_.MessageService().AskYesNo(
      ViewText(captionKey),
      TWStr::Format(ViewText(actionKey), {static_cast<qint32>(target.size())}),
      kButtonOK | kButtonCancel);
}

void TProdForm::PrintBtnClick() {
  // The right space is parsed before anything else, so an invalid value throws before any words
  // are requested.
  const int rightSpace = ParseRightSpace(rightSpaceEdt_->text());
  TWordItemList words;
  if (!CollectWords(words, "OutputPrintCaption", "OutputPrintAction", "OutputPrintNoWords")) return;
  TZabkolexCentral& central = Central();
  const TAppTypeSpecific& app = central.AppType();
  const TLanguagePack* pack = central.CurrentLanguagePack();
  // The subject sort is stable, so words that CompareWordItems ranks as equal keep their collected
  // order. Otherwise the language pack sorts the words.
  if (SortBySubject()) {
    std::stable_sort(words.begin(), words.end(), [](const TWordItem& a, const TWordItem& b) {
      return CompareWordItems(a.Word, b.Word) < 0;
    });
  } else {
    pack->SortTexts(words);
  }
  // The card background; a missing bitmap fails with the skin kit's message.
  const int drawer = manager_->GetDrawer(app.GetCardsPrintBitmap());
  const auto* bitmap = dynamic_cast<const TNBitmapDrawer*>(manager_->Drawer(drawer));
  // MakePrinterCanvas is a replaceable factory; without one, a Qt printer canvas owned by the
  // window is used. The canvas lives until the end of this method, which outlasts the printer that
  // uses it.
  std::unique_ptr<IPrinterCanvas> canvas =
      MakePrinterCanvas ? MakePrinterCanvas() : std::make_unique<TQtPrinterCanvas>(window());
  TPrintServices services;
  services.Canvas = canvas.get();
  services.Progress = &host_.ProgressRunner();
  services.Messages = &host_.MessageService();
  services.Texts = &central.Strings();
  services.AppType = &app;
  services.Pack = pack;
  if (bitmap) services.Background = bitmap->Bitmap();
  TProdPrinter printer(services, !app.EnglishInterface(), pack->GetCardFontName(),
                       pack->GetCardSecondFontName(), pack->GetCardFontSize(),
                       pack->GetCardSecondFontSize());
  printer.SetWordList(words);
  printer.SetRightSpace(rightSpace);
  // Checked in the same order as PrintKind. When no radio is down, separate half pages are
  // printed.
  if (cards8RB_->Down()) {
    printer.PrintCards(TProdPrinter::kCards8);
  } else if (cards4RB_->Down()) {
    printer.PrintCards(TProdPrinter::kCards4);
  } else if (pageBothRB_->Down()) {
    printer.PrintHalfPages(true);
  } else {
    printer.PrintHalfPages(false);
  }
}

namespace {

// The audio resources are built on first use and reused after that.
TProdServices AudioServices(IViewHost& host) {
  TZabkolexCentral& central = Central();
  if (!central.ResManager()) central.BuildAudioResources();
  TProdServices s;
  s.ResManager = central.ResManager();
  s.Pack = central.CurrentLanguagePack();
  s.Texts = &central.Strings();
  s.AppType = &central.AppType();
  s.Progress = &host.ProgressRunner();
  s.Messages = &host.MessageService();
  IFlowClock* clock = &host.FlowClock();
  // The clock is captured by pointer, so the returned services must not outlive the host.
  s.Clock = [clock] { return clock->Now(); };
  return s;
}

}  // namespace

void TProdForm::Mp3BtnClick() {
  TWordItemList words;
  if (!CollectWords(words, "OutputMp3Caption", "OutputMp3Action", "OutputMp3NoWords")) return;
  TProdMp3s producer(AudioServices(host_), *Central().CurrentWordList());
  producer.SetWordList(words);
  producer.SetSubFolders(createSubDirCB_->isChecked());
  // Meanings are left out if the box is checked, even while hidden, or if the app type forces it.
  producer.SetNoMeanings(noHebrewCB_->isChecked() || Central().AppType().ForceMp3NoHebrew());
  producer.SetOutputFolder(exportPathEdt_->text());
  producer.SetSortKind(SortBySubject() ? TProdAudio::kSubjectOrder : TProdAudio::kLanguageOrder);
  producer.Produce();
}

void TProdForm::CdBtnClick() {
  TWordItemList words;
  if (!CollectWords(words, "OutputDiscCaption", "OutputDiscAction", "OutputDiscNoWords")) return;
  TProdCD producer(AudioServices(host_));
  producer.SetWordList(words);
  producer.SetOutputFolder(exportPath2Edt_->text());
  producer.SetSortKind(SortBySubject() ? TProdAudio::kSubjectOrder : TProdAudio::kLanguageOrder);
  const int index = tracksByCombo_->currentIndex();
  // An index outside 0..5, such as -1 before LoadCaptions has filled the combo, falls back to 1.
  producer.SetTracksBy(index >= 0 && index < kTracksByItems ? index : 1);
  producer.Produce();
}

// The label texts are applied first, because the row sizing below measures the new captions.
void TProdForm::LoadCaptions() {
  QList<TTntLabel*> labels;
  for (const char* name :
       {"Label1",  "Label2",  "Label3",  "Label4",  "Label5",  "ExpLbl",  "Label12",
        "Label13", "Label14", "Label15", "Label16", "Label9",  "Label10", "Label11",
        "Label6",  "Label7",  "Label8",  "Label17", "Label18", "Label19", "TntLabel1"})
    labels << FindComponent<TTntLabel>(summaryPage_, QString::fromLatin1(name));
  ApplyLabelTexts(QStringLiteral("ProdForm"), labels, false);
  // A label sized to its caption, on the side the form reads from, and the controls beside it.
  const bool leftToRight = layoutDirection() == Qt::LeftToRight;
  // Names are looked up on the summary page only: the docked options page has labels of the
  // same names.
  const auto row = [this, leftToRight](std::initializer_list<const char*> names) {
    QList<QWidget*> controls;
    for (const char* n : names)
      controls << FindComponent<QWidget>(summaryPage_, QString::fromLatin1(n));
    auto* label = static_cast<TTntLabel*>(controls.first());
    const int right = label->x() + label->width();
    label->resize(label->fontMetrics().horizontalAdvance(label->Caption()) + 6, label->height());
    if (!leftToRight) label->move(right - label->width(), label->y());
    ArrangeInRow(controls);
  };
  row({"Label10", "ExportPathEdt", "Search2Btn"});
  row({"Label13", "ExportPath2Edt", "SearchBtn"});
  row({"Label14", "TracksByCombo"});
  row({"Label8", "RightSpaceEdt"});
  // The items are filled again on every call. The stored grouping is then restored and clamped
  // into 0..count-1.
  tracksByCombo_->clear();
  for (int i = 1; i <= kTracksByItems; ++i)
    tracksByCombo_->addItem(ViewText(QStringLiteral("ProdForm.CDOption%1").arg(i)));
  tracksByCombo_->setCurrentIndex(Clamp(storedTracksBy_, 0, tracksByCombo_->count() - 1));
  createSubDirCB_->setText(ViewText("ProdForm.SubDirCB"));
  noHebrewCB_->setText(ViewText("ProdForm.NoHebrewCB"));
  backToPrefBtn_->SetCaption(ViewText("ProdForm.BackToPrefBtn.Caption"));
  search2Btn_->SetCaption(QStringLiteral("..."));
  searchBtn_->SetCaption(QStringLiteral("..."));
  printBtn_->SetCaption(ViewText("ProdForm.PrintBtn.Caption"));
  mp3Btn_->SetCaption(ViewText("ProdForm.Mp3Btn.Caption"));
  cdBtn_->SetCaption(ViewText("ProdForm.CDBtn.Caption"));
}

// The reading side is turned for a left-to-right interface. Command fonts are set, the title,
// shapes and back button are mirrored and anchored left, and the panels are mirrored together with
// their children. The no-meanings box is hidden. Labels aligned right become left-aligned, and the
// form's direction is switched last.
void TProdForm::ApplyLeftToRight() {
  const auto fontSize = [](TNButton* b, int size) {
    QFont f = b->font();
    SetWinFontSize(f, size);
    b->setFont(f);
  };
  for (TNButton* b : {backToPrefBtn_, search2Btn_, searchBtn_}) {
    fontSize(b, 9);
    b->setLayoutDirection(Qt::LeftToRight);
  }
  for (TNButton* b : {printBtn_, mp3Btn_, cdBtn_}) fontSize(b, 11);
  for (QWidget* w : {static_cast<QWidget*>(backToPrefBtn_),
                     static_cast<QWidget*>(FindComponent<QWidget>(summaryPage_, "Label1")),
                     static_cast<QWidget*>(specialListCaption_), static_cast<QWidget*>(shape1_),
                     static_cast<QWidget*>(expLbl_), static_cast<QWidget*>(prodImg_)}) {
    MirrorControl(w);
    SetAnchors(w, TAnchorKind::Left | TAnchorKind::Top);
  }
  // MirrorChildren with true also mirrors the controls inside each panel, so the rows built right
  // to left read left to right.
  for (QWidget* panel : {summaryPnl_, mp3PlayerPnl_, cdPnl_, printPnl_}) {
    MirrorControl(panel);
    MirrorChildren(panel, true);
  }
  noHebrewCB_->hide();
  for (TTntLabel* label : summaryPage_->findChildren<TTntLabel*>()) {
    if (label->alignment() & Qt::AlignRight)
      label->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
  }
  setLayoutDirection(Qt::LeftToRight);
}

}  // namespace zabko
