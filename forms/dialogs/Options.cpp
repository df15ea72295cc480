/*
 * Builds the Options dialog as eight tab pages, fills it from the settings store when constructed,
 * and writes every stored setting back each time it closes. Chart switches, footer and margins are
 * mirrored into a ChartSettings struct on each change, so windows read the current choice when
 * they draw, while Apply takes only the showing page's texts: landscape-unit names into the
 * current parameter set, or the six margin texts into fractions. Y-axis tops and the surface
 * period live in a UserAxisLimits object. SetChartSettings moves both targets to structs the
 * caller owns, copying what the form already holds. Margin, period, axis and name edits are each
 * checked on leaving, with checkingEdit_ keeping a message from being shown twice.
 */
#include "dialogs/Options.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QValidator>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "CParSet.h"
#include "app/FileText.h"
#include "app/UpdatingForm.h"
#include "platform/FileEncoding.h"
#include "platform/Messages.h"
#include "platform/NumberFormat.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/TabRows.h"
#include "platform/UpDown.h"

namespace {

// Put into the default footer text.
constexpr const char* kVersionText = CParSet::kVersionText;

// Shown in the read-only log edit when no log file name is known, or when "Prompt for a new
// filename" is chosen.
const QString kNewFile = QStringLiteral("<New file>");
const QString kRangeMessage = QStringLiteral("Value must be in range 0 - 100");
const QString kNumberMessage = QStringLiteral("You must enter a number");
const QString kPeriodMessage = QStringLiteral("The period must be a whole number of days above 0");
const QString kFloatMessage = QStringLiteral("'%1' is not a valid floating point value");
// Kept apart from the other stored names: it is read into logFileName rather than into a control,
// and is written only when missing.
const QString kLogFileNameSetting = QStringLiteral("LogFilename");

// Edit lengths that match the "(8 characters)" and "(40 characters)" captions.
constexpr int kShortNameLength = 8;
constexpr int kLongNameLength = 40;
// Top of every margin and spacing value, in percent of the page; also the upper bound of each
// up-down.
constexpr int kMarginHighest = 100;
// Floors for the dialog's size: the constructor grows past them when the pages or the user's font
// need more.
constexpr int kFormWidth = 424;
constexpr int kFormMinHeight = 377;
constexpr int kFormMaxHeight = 500;

// The footer text a fresh account starts with.
QString DefaultFooterText() {
  // Reads as "OSKO-C v", then the version text, then " for Windows - water and carbon in river
  // catchments".
  return QStringLiteral("OSKO-C v") + QString::fromLatin1(kVersionText) + QStringLiteral(" for Windows") +
         QStringLiteral(" - water and carbon in river catchments");
}

// Names travel in the parameter files as Windows-1252 bytes.
using platform::FromFileText;
using platform::ToFileText;

// A landscape-unit name must come back from a parameter file as typed: the
// name lists of the text file drop double quotes, and the files hold only
// Windows-1252 characters. A control character no file can hold (a line end
// pasted with the name) is let in, so that the paste does not vanish without
// a word: leaving the edit refuses it with a message. A tab is no part of a
// name.
class UnitNameValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // QLineEdit refuses any edit that makes the text Invalid, so a character turned away here never
  // shows in the box.
  State validate(QString& input, int&) const override {
    for (QChar c : input) {
      // C0 controls and DEL pass this loop; a pasted line feed, for one, is let in. A tab is below
      // 0x20 as well, but the explicit test just before already refuses it.
      const bool refusedOnLeaving = c.unicode() < 0x20 || c.unicode() == 0x7F;
      if (c == QLatin1Char('"') || c == QLatin1Char('\t') ||
          (c.category() == QChar::Other_Control && !refusedOnLeaving))
        return Invalid;
    }
    // The whole text must survive conversion to file bytes and back unchanged; a text the round
    // trip alters is refused whole.
    return FromFileText(ToFileText(input)) == input ? Acceptable : Invalid;
  }
};

// A margin edit drops letters but keeps every key of a number, so that a
// margin typed as "2,5" or "-1" is refused on leaving and never read as 25
// or 1.
class NumberKeysValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    // An empty text is Acceptable, since all_of over no characters is true, so a margin can be
    // cleared while typing; the check on leaving then reports that no number is there.
    return std::all_of(input.begin(), input.end(), platform::CanBelongToNumber) ? Acceptable : Invalid;
  }
};

// A stored bool: written as 0 or 1, true when not 0.
bool AsBool(const QVariant& value) {
  // A variant that already holds a bool is taken as it is.
  if (value.typeId() == QMetaType::Bool) return value.toBool();
  const QString text = value.toString().trimmed();
  // Text is compared without regard to case, so "TRUE" and "True" count.
  if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
  // Otherwise a whole number: "1" and "2" give true, while "0", "" or a word such as "yes" parse
  // to 0 and give false.
  return text.toInt() != 0;
}

// A whole number from 0 to 100, or nothing.
std::optional<int> MarginValue(const QString& text) {
  bool ok = false;
  // Whitespace is trimmed first, so " 7 " reads as 7; "2.5" and "abc" fail toInt.
  const int value = text.trimmed().toInt(&ok);
  // Examples: "0" and "100" pass, "101" and "-1" give nothing.
  if (!ok || value < 0 || value > kMarginHighest) return std::nullopt;
  return value;
}

// Radio buttons of one group can all be off: clearing one checks no other.
void SetChecked(QAbstractButton* button, bool checked) {
  // Checking, or clearing a button that is not auto-exclusive, needs nothing special.
  if (checked || !button->autoExclusive()) {
    button->setChecked(checked);
    return;
  }
  // A checked auto-exclusive radio cannot be unchecked while it is exclusive, so exclusivity is
  // dropped for the moment, the button cleared, and exclusivity restored, leaving the group with
  // none checked.
  button->setAutoExclusive(false);
  button->setChecked(false);
  button->setAutoExclusive(true);
}

QLabel* Text(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

QCheckBox* Check(const QString& caption, bool checked, QWidget* parent) {
  auto* box = new QCheckBox(caption, parent);
  box->setChecked(checked);
  return box;
}

QRadioButton* Radio(const QString& caption, bool checked, QWidget* parent) {
  auto* radio = new QRadioButton(caption, parent);
  radio->setChecked(checked);
  return radio;
}

QLineEdit* NumberEdit(const QString& text, QWidget* parent) {
  auto* edit = new QLineEdit(text, parent);
  // Every number edit is 44 pixels wide.
  edit->setFixedWidth(44);
  return edit;
}

}  // namespace

TOptionsForm::TOptionsForm(QWidget* parent) : PreparedDialog(parent) {
  setWindowTitle(QStringLiteral("Options"));

  auto* layout = new QVBoxLayout(this);
  // The tab widget is built before the pages, because each Build...Page adds its sheet to it.
  PageControl1 = new QTabWidget(this);
  layout->setSpacing(0);
  // The rows holding the tabs sit above the page stack in place of the tab widget's own bar row;
  // spacing is zero so the two meet.
  auto* tabRows = new platform::TabRows(PageControl1, this);
  layout->addWidget(tabRows);
  layout->addWidget(PageControl1, 1);
  layout->addSpacing(8);

  // The pages are added in this order, so the tab order follows it.
  BuildChartsPage();
  BuildLogPage();
  BuildLandscapePage();
  BuildPrintingPage();
  BuildInputsPage();
  BuildResultsPage();
  BuildSubModelsPage();
  BuildObservedPage();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  ApplyBtn = new QPushButton(QStringLiteral("Apply"), this);
  // Apply is the default button, so Return in an edit presses Apply; eventFilter withholds Return
  // when a margin text is refused. Apply starts disabled until something changes.
  OKBtn->setAutoDefault(false);
  ApplyBtn->setDefault(true);
  ApplyBtn->setEnabled(false);
  buttons->addWidget(OKBtn);
  buttons->addWidget(ApplyBtn);
  layout->addLayout(buttons);

  // The width is fixed, but never so narrow that a caption in the user's font
  // would be cut.
  int pagesWidth = 0;
  // The widest minimum width among the eight pages.
  for (int i = 0; i < PageControl1->count(); ++i)
    pagesWidth = std::max(pagesWidth, PageControl1->widget(i)->minimumSizeHint().width());
  const QMargins margins = layout->contentsMargins();
  // Allowance for the tab widget's frame: two frame widths plus two pixels.
  const int frame = 2 * PageControl1->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2;
  // Example: a page needing 450 pixels with margins of 9 each side and a frame allowance of 4
  // gives 472, which beats 424.
  setFixedWidth(std::max(kFormWidth, pagesWidth + margins.left() + margins.right() + frame));
  // The tab rows' height depends on the width just fixed, so it is set only after setFixedWidth.
  tabRows->setFixedHeight(tabRows->heightForWidth(width() - margins.left() - margins.right()));
  // Minimum height is at least 377 but never below what the layout needs; the maximum is at least
  // 500 and never below that minimum, and the dialog opens at its minimum.
  setMinimumHeight(std::max(kFormMinHeight, minimumSizeHint().height()));
  setMaximumHeight(std::max(kFormMaxHeight, minimumHeight()));
  resize(width(), minimumHeight());

  // The dialog opens on the Results page.
  PageControl1->setCurrentWidget(ResultsSheet);
  // Handlers are connected before loading, so toggles and footer text set by LoadSettings already
  // reach StoreChartSettings; the explicit call after covers controls whose stored value equalled
  // the default and so toggled nothing.
  ConnectHandlers();
  LoadSettings();
  StoreChartSettings();
}

TOptionsForm::~TOptionsForm() = default;

// Asked each time a parameter set is needed, so the form follows whichever set is current rather
// than keeping one.
void TOptionsForm::SetParSetSource(std::function<CParSet*()> source) { parSetSource_ = std::move(source); }

// With no area set, repainting and child-window queries do nothing and "User defined" stays off.
void TOptionsForm::SetMdiArea(QMdiArea* area) { mdiArea_ = area; }

// What the form has loaded so far is copied into the caller's structs before the pointers switch
// to them, so no loaded setting is lost; the caller's structs must stay alive while the form uses
// them.
void TOptionsForm::SetChartSettings(ChartSettings* settings, UserAxisLimits* limits) {
  *settings = *settings_;
  *limits = *limits_;
  settings_ = settings;
  limits_ = limits;
}

void TOptionsForm::StoreChartSettings() {
  ChartSettings& s = *settings_;
  s.backgrounds = BGCheck->isChecked();
  s.grids = GridCheck->isChecked();
  s.colour = ColourCheck->isChecked();
  s.gradientBars = GradientCheck->isChecked();
  s.bars3D = ThreeCheck->isChecked();
  s.plotObserved = ObsCheck->isChecked();
  s.dates = DateCheck->isChecked();
  s.zoomAll = ZoomCheck->isChecked();
  s.showHER = HERCheck->isChecked();
  s.absoluteMaximums = AxisMaxRadio->isChecked();
  s.userMaximums = AxisUserRadio->isChecked();
  // The margins are the floats ApplyMargins last accepted, not the edit texts, so a margin typed
  // but not applied does not reach the charts.
  s.margins = PageMargins{topMargin, bottomMargin, leftMargin, rightMargin, horizMargin, vertMargin};
  s.chartFrame = ChartBoundCheck->isChecked();
  s.titleFrame = TitleBoundCheck->isChecked();
  s.printFooter = PrintFooterCheck->isChecked();
  s.footerText = FooterEdit->text();
  // The first checked radio wins; None comes only when all three are cleared, as stored settings
  // of 0 for each can leave them.
  s.justify = LeftJustRadio->isChecked()     ? FooterJustify::Left
              : CentreJustRadio->isChecked() ? FooterJustify::Centre
              : RightJustRadio->isChecked()  ? FooterJustify::Right
                                             : FooterJustify::None;
}

// ---------------------------------------------------------------- pages

void TOptionsForm::BuildChartsPage() {
  ChartsSheet = new QWidget;
  PageControl1->addTab(ChartsSheet, QStringLiteral("Charts"));
  auto* page = new QVBoxLayout(ChartsSheet);

  AppearanceGroup = new QGroupBox(QStringLiteral("Appearance"), ChartsSheet);
  BGCheck = Check(QStringLiteral("Backgrounds"), true, AppearanceGroup);
  ZoomCheck = Check(QStringLiteral("Zoom all"), true, AppearanceGroup);
  GridCheck = Check(QStringLiteral("Axis grids"), true, AppearanceGroup);
  ColourCheck = Check(QStringLiteral("Colour charts"), true, AppearanceGroup);
  GradientCheck = Check(QStringLiteral("Gradient bars"), true, AppearanceGroup);
  ThreeCheck = Check(QStringLiteral("3D bars"), true, AppearanceGroup);
  ObsCheck = Check(QStringLiteral("Plot observed"), true, AppearanceGroup);
  DateCheck = Check(QStringLiteral("Show dates"), true, AppearanceGroup);
  HERCheck = Check(QStringLiteral("Show HER"), false, AppearanceGroup);
  BGCheck->setToolTip(QStringLiteral("Show chart backgrounds"));
  ZoomCheck->setToolTip(QStringLiteral("Zoom all charts at once"));
  GridCheck->setToolTip(QStringLiteral("Show chart axis grids"));
  ColourCheck->setToolTip(QStringLiteral("Plot charts in colour"));
  GradientCheck->setToolTip(QStringLiteral("Gradient fill bar charts"));
  ThreeCheck->setToolTip(QStringLiteral("Show bar charts in 3D"));
  auto* appearance = new QGridLayout(AppearanceGroup);
  // Filled down the columns: index i goes to row i % 3 and column i / 3, so GradientCheck at index
  // 4 lands in row 1, column 1.
  QCheckBox* const order[] = {BGCheck,    ZoomCheck, GridCheck, ColourCheck, GradientCheck,
                              ThreeCheck, ObsCheck,  DateCheck, HERCheck};
  for (int i = 0; i < 9; ++i) appearance->addWidget(order[i], i % 3, i / 3);
  page->addWidget(AppearanceGroup);

  AxisGroup = new QGroupBox(QStringLiteral("Y-Axis Limits"), ChartsSheet);
  AxisAutoRadio = Radio(QStringLiteral("Automatic scaling"), true, AxisGroup);
  AxisMaxRadio = Radio(QStringLiteral("Absolute maximums"), false, AxisGroup);
  AxisUserRadio = Radio(QStringLiteral("User defined"), false, AxisGroup);
  Label1 = Text(QStringLiteral("Axis limit"), AxisGroup);
  AxisUserEdit = new QLineEdit(AxisGroup);
  Label2 = Text(QStringLiteral("Apply to chart:"), AxisGroup);
  AxisUserCombo = new QComboBox(AxisGroup);
  // The combo's width comes from a 16-character minimum rather than from its items, whose captions
  // join a window title to a chart title and can be long.
  AxisUserCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  AxisUserCombo->setMinimumContentsLength(16);
  auto* axis = new QGridLayout(AxisGroup);
  axis->addWidget(AxisAutoRadio, 0, 0);
  axis->addWidget(AxisMaxRadio, 1, 0);
  axis->addWidget(AxisUserRadio, 2, 0);
  axis->addWidget(Label1, 0, 1);
  axis->addWidget(AxisUserEdit, 0, 2);
  axis->addWidget(Label2, 1, 1, 1, 2);
  axis->addWidget(AxisUserCombo, 2, 1, 1, 2);
  axis->setColumnStretch(2, 1);
  page->addWidget(AxisGroup);
  // The user-axis controls start empty and disabled; only a click on "User defined" enables them.
  ClearUserAxisControls(false);

  auto* period = new QHBoxLayout;
  Label14 = Text(QStringLiteral("3D surface chart period"), ChartsSheet);
  // "20" matches the surface window's default period.
  PeriodEdit = NumberEdit(QStringLiteral("20"), ChartsSheet);
  Label15 = Text(QStringLiteral("days"), ChartsSheet);
  period->addWidget(Label14);
  period->addWidget(PeriodEdit);
  period->addWidget(Label15);
  period->addStretch(1);
  page->addLayout(period);
  page->addStretch(1);
}

void TOptionsForm::BuildLogPage() {
  LogSheet = new QWidget;
  PageControl1->addTab(LogSheet, QStringLiteral("Log File"));
  auto* page = new QVBoxLayout(LogSheet);
  LogFileCheck = Check(QStringLiteral("Save log to file"), false, LogSheet);
  page->addWidget(LogFileCheck);

  LogGroup = new QGroupBox(QStringLiteral("Log save options"), LogSheet);
  StaticText1 = Text(QStringLiteral("Choose what to do with the current log on program exit:"), LogGroup);
  NewRadio = Radio(QStringLiteral("Prompt for a new filename"), true, LogGroup);
  AppendRadio = Radio(QStringLiteral("Append to last log file"), false, LogGroup);
  OverRadio = Radio(QStringLiteral("Overwrite last log file"), false, LogGroup);
  Label7 = Text(QStringLiteral("Log will be written to:"), LogGroup);
  LogFileEdit = new QLineEdit(LogGroup);
  // Shows a file name or the new-file caption; it is never typed into.
  LogFileEdit->setReadOnly(true);
  // Append and Overwrite stay off until a log file name is known (FormShow, LogFileCheckClick).
  AppendRadio->setEnabled(false);
  OverRadio->setEnabled(false);
  auto* group = new QVBoxLayout(LogGroup);
  group->addWidget(StaticText1);
  group->addWidget(NewRadio);
  group->addWidget(AppendRadio);
  group->addWidget(OverRadio);
  group->addSpacing(6);
  group->addWidget(Label7);
  group->addWidget(LogFileEdit);
  // The whole group follows the "Save log to file" check, which starts unchecked.
  LogGroup->setEnabled(false);
  page->addWidget(LogGroup);
  page->addStretch(1);
}

void TOptionsForm::BuildLandscapePage() {
  LandscapeSheet = new QWidget;
  PageControl1->addTab(LandscapeSheet, QStringLiteral("Landscape units"));
  auto* page = new QVBoxLayout(LandscapeSheet);
  NamesGroup = new QGroupBox(QStringLiteral("Change landscape unit names"), LandscapeSheet);
  page->addWidget(NamesGroup, 1);

  StaticText2 = Text(QStringLiteral("Select from either the short or long landscape unit name box."), NamesGroup);
  StaticText3 = Text(QStringLiteral("Both formats may then be edited."), NamesGroup);
  Label3 = Text(QStringLiteral("Short name"), NamesGroup);
  Label5 = Text(QStringLiteral("(8 characters)"), NamesGroup);
  Label4 = Text(QStringLiteral("Long name"), NamesGroup);
  Label6 = Text(QStringLiteral("(40 characters)"), NamesGroup);
  ShortNameEdit = new QLineEdit(NamesGroup);
  LongNameEdit = new QLineEdit(NamesGroup);
  // The length limits and validators apply to typing; the name lists are filled from the parameter
  // set without going through them.
  ShortNameEdit->setMaxLength(kShortNameLength);
  LongNameEdit->setMaxLength(kLongNameLength);
  ShortNameEdit->setValidator(new UnitNameValidator(ShortNameEdit));
  LongNameEdit->setValidator(new UnitNameValidator(LongNameEdit));
  // The two lists run in step: row i of each is landscape unit i, and SelectUnit keeps them on one
  // row.
  ShortNameList = new QListWidget(NamesGroup);
  LongNameList = new QListWidget(NamesGroup);

  auto* group = new QGridLayout(NamesGroup);
  group->addWidget(StaticText2, 0, 0, 1, 2);
  group->addWidget(StaticText3, 1, 0, 1, 2);
  group->setRowMinimumHeight(2, 6);
  auto* shortHead = new QHBoxLayout;
  shortHead->addWidget(Label3);
  shortHead->addWidget(Label5);
  shortHead->addStretch(1);
  auto* longHead = new QHBoxLayout;
  longHead->addWidget(Label4);
  longHead->addWidget(Label6);
  longHead->addStretch(1);
  group->addLayout(shortHead, 3, 0);
  group->addLayout(longHead, 3, 1);
  group->addWidget(ShortNameEdit, 4, 0);
  group->addWidget(LongNameEdit, 4, 1);
  group->addWidget(ShortNameList, 5, 0);
  group->addWidget(LongNameList, 5, 1);
  group->setColumnStretch(0, 1);
  group->setColumnStretch(1, 2);
  group->setRowStretch(5, 1);
}

void TOptionsForm::BuildPrintingPage() {
  PrintingSheet = new QWidget;
  PageControl1->addTab(PrintingSheet, QStringLiteral("Printing"));
  auto* page = new QGridLayout(PrintingSheet);

  // One row of a margin group: caption, edit, up-down pair.
  auto marginRow = [](QGridLayout* grid, int row, int column, const QString& caption, QLineEdit* edit,
                      platform::UpDown* upDown) {
    // The caption is created without a parent; adding it to the grid gives it the group as parent.
    grid->addWidget(new QLabel(caption), row, column);
    auto* box = new QHBoxLayout;
    // Zero spacing puts the up-down right against its edit.
    box->setSpacing(0);
    box->addWidget(edit);
    box->addWidget(upDown);
    box->addStretch(1);
    grid->addLayout(box, row, column + 1);
  };

  MarginsGroup = new QGroupBox(QStringLiteral("Page margins"), PrintingSheet);
  MarginsGroup->setToolTip(QStringLiteral("Page margins as % page size"));
  // Defaults in percent of the page: top 2, bottom 5, left and right 2.
  PageTopEdit = NumberEdit(QStringLiteral("2"), MarginsGroup);
  PageBottomEdit = NumberEdit(QStringLiteral("5"), MarginsGroup);
  PageLeftEdit = NumberEdit(QStringLiteral("2"), MarginsGroup);
  PageRightEdit = NumberEdit(QStringLiteral("2"), MarginsGroup);
  // Each up-down is tied to its edit and kept within 0 to 100; ConnectHandlers pairs them by the
  // steps table, not by their numbers.
  UpDown2 = new platform::UpDown(PageTopEdit, 0, kMarginHighest, MarginsGroup);
  UpDown3 = new platform::UpDown(PageBottomEdit, 0, kMarginHighest, MarginsGroup);
  UpDown1 = new platform::UpDown(PageLeftEdit, 0, kMarginHighest, MarginsGroup);
  UpDown4 = new platform::UpDown(PageRightEdit, 0, kMarginHighest, MarginsGroup);
  auto* margins = new QGridLayout(MarginsGroup);
  marginRow(margins, 0, 0, QStringLiteral("Top"), PageTopEdit, UpDown2);
  marginRow(margins, 1, 0, QStringLiteral("Bottom"), PageBottomEdit, UpDown3);
  marginRow(margins, 0, 2, QStringLiteral("Left"), PageLeftEdit, UpDown1);
  marginRow(margins, 1, 2, QStringLiteral("Right"), PageRightEdit, UpDown4);
  margins->setColumnStretch(1, 1);
  margins->setColumnStretch(3, 1);
  page->addWidget(MarginsGroup, 0, 0);

  SpacingGroup = new QGroupBox(QStringLiteral("Chart spacing"), PrintingSheet);
  SpacingGroup->setToolTip(QStringLiteral("Chart spacing as % page size"));
  ChartVertEdit = NumberEdit(QStringLiteral("2"), SpacingGroup);
  ChartHorizEdit = NumberEdit(QStringLiteral("2"), SpacingGroup);
  UpDown6 = new platform::UpDown(ChartVertEdit, 0, kMarginHighest, SpacingGroup);
  UpDown8 = new platform::UpDown(ChartHorizEdit, 0, kMarginHighest, SpacingGroup);
  auto* spacing = new QGridLayout(SpacingGroup);
  marginRow(spacing, 0, 0, QStringLiteral("Vertical"), ChartVertEdit, UpDown6);
  marginRow(spacing, 1, 0, QStringLiteral("Horizontal"), ChartHorizEdit, UpDown8);
  spacing->setColumnStretch(1, 1);
  page->addWidget(SpacingGroup, 0, 1);

  // Every margin and spacing edit drops letters while keeping each key a number can hold; the
  // range is checked on leaving and on Apply.
  for (QLineEdit* edit : {PageTopEdit, PageBottomEdit, PageLeftEdit, PageRightEdit, ChartVertEdit, ChartHorizEdit})
    edit->setValidator(new NumberKeysValidator(edit));

  PresentationGroup = new QGroupBox(QStringLiteral("Presentation options"), PrintingSheet);
  Label17 = Text(QStringLiteral("Justification:"), PresentationGroup);
  LeftJustRadio = Radio(QStringLiteral("Left"), true, PresentationGroup);
  CentreJustRadio = Radio(QStringLiteral("Centre"), false, PresentationGroup);
  RightJustRadio = Radio(QStringLiteral("Right"), false, PresentationGroup);
  PrintFooterCheck = Check(QStringLiteral("Print footer text"), true, PresentationGroup);
  Label16 = Text(QStringLiteral("Footer text:"), PresentationGroup);
  // A fresh form carries the default footer; LoadSettings may replace it with the stored text.
  FooterEdit = new QLineEdit(DefaultFooterText(), PresentationGroup);
  auto* presentation = new QGridLayout(PresentationGroup);
  presentation->addWidget(Label17, 0, 0);
  presentation->addWidget(LeftJustRadio, 0, 1);
  presentation->addWidget(CentreJustRadio, 0, 2);
  presentation->addWidget(RightJustRadio, 0, 3);
  presentation->addWidget(PrintFooterCheck, 1, 0, 1, 4);
  presentation->addWidget(Label16, 2, 0, 1, 4);
  presentation->addWidget(FooterEdit, 3, 0, 1, 4);
  presentation->setColumnStretch(3, 1);
  page->addWidget(PresentationGroup, 1, 0, 1, 2);

  FramesGroup = new QGroupBox(QStringLiteral("Frames"), PrintingSheet);
  ChartBoundCheck = Check(QStringLiteral("Plot chart bounding box"), true, FramesGroup);
  TitleBoundCheck = Check(QStringLiteral("Plot title bounding box"), true, FramesGroup);
  auto* frames = new QVBoxLayout(FramesGroup);
  frames->addWidget(ChartBoundCheck);
  frames->addWidget(TitleBoundCheck);
  page->addWidget(FramesGroup, 2, 0, 1, 2);
  page->setRowStretch(3, 1);
}

void TOptionsForm::BuildInputsPage() {
  InputsSheet = new QWidget;
  PageControl1->addTab(InputsSheet, QStringLiteral("Inputs"));
  auto* page = new QVBoxLayout(InputsSheet);
  InputsGroup = new QGroupBox(QStringLiteral("Use these inputs when loaded"), InputsSheet);
  OFertCheck = Check(QStringLiteral("Organic fertiliser inputs"), false, InputsGroup);
  PDCCheck = Check(QStringLiteral("Organic PDC inputs"), false, InputsGroup);
  GrowthCheck = Check(QStringLiteral("Mulitple growth periods"), false, InputsGroup);
  DepCheck = Check(QStringLiteral("Deposition time series"), false, InputsGroup);
  EffCheck = Check(QStringLiteral("Effluent time series"), false, InputsGroup);
  AbsCheck = Check(QStringLiteral("Abstraction time series"), false, InputsGroup);
  LandCheck = Check(QStringLiteral("Landscape unit periods"), false, InputsGroup);
  aquaticPDCCheck = Check(QStringLiteral("Aquatic PDC inputs"), false, InputsGroup);
  auto* group = new QGridLayout(InputsGroup);
  QCheckBox* const boxes[] = {OFertCheck, PDCCheck, GrowthCheck, DepCheck,
                              EffCheck,   AbsCheck, LandCheck,   aquaticPDCCheck};
  // Enabled by the loader of each kind.
  for (int i = 0; i < 8; ++i) {
    // Every input box starts disabled.
    boxes[i]->setEnabled(false);
    // Two columns of four: index i goes to row i % 4, column i / 4, so aquaticPDCCheck at index 7
    // lands in row 3, column 1.
    group->addWidget(boxes[i], i % 4, i / 4);
  }
  page->addWidget(InputsGroup);

  auto* note = new QGridLayout;
  note->addWidget(Text(QStringLiteral("Note:"), InputsSheet), 0, 0, Qt::AlignTop);
  note->addWidget(Text(QStringLiteral("Individual options will only be available when appropriate"), InputsSheet), 0,
                  1);
  note->addWidget(Text(QStringLiteral("time series has been loaded."), InputsSheet), 1, 1);
  note->setColumnStretch(1, 1);
  page->addLayout(note);
  page->addStretch(1);
}

void TOptionsForm::BuildResultsPage() {
  ResultsSheet = new QWidget;
  PageControl1->addTab(ResultsSheet, QStringLiteral("Results"));
  auto* page = new QVBoxLayout(ResultsSheet);

  FileOptionsGroup = new QGroupBox(QStringLiteral("File options"), ResultsSheet);
  cbFileDate = Check(QStringLiteral("Include date column in results files"), true, FileOptionsGroup);
  cbFileInitial = Check(QStringLiteral("Include initial values in results files"), true, FileOptionsGroup);
  auto* files = new QVBoxLayout(FileOptionsGroup);
  files->addWidget(cbFileDate);
  files->addWidget(cbFileInitial);
  page->addWidget(FileOptionsGroup);

  AdditionalGroup = new QGroupBox(QStringLiteral("Save these additional results"), ResultsSheet);
  CellBalCheck = Check(QStringLiteral("Land phase equation output "), false, AdditionalGroup);
  RiverBalCheck = Check(QStringLiteral("Instream equation output"), false, AdditionalGroup);
  SnowDepthCheck = Check(QStringLiteral("Snow depth"), false, AdditionalGroup);
  DailyCheck = Check(QStringLiteral("Daily loads"), false, AdditionalGroup);
  SoilTempCheck = Check(QStringLiteral("Soil temperature"), false, AdditionalGroup);
  SnowWaterCheck = Check(QStringLiteral("Snow depth (water equivalent)"), false, AdditionalGroup);
  auto* additional = new QGridLayout(AdditionalGroup);
  additional->addWidget(CellBalCheck, 0, 0);
  additional->addWidget(RiverBalCheck, 1, 0);
  additional->addWidget(SnowWaterCheck, 2, 0);
  additional->addWidget(DailyCheck, 0, 1);
  additional->addWidget(SoilTempCheck, 1, 1);
  additional->addWidget(SnowDepthCheck, 2, 1);
  page->addWidget(AdditionalGroup);

  GroupingGroup = new QGroupBox(QStringLiteral("File grouping"), ResultsSheet);
  // Single-file grouping is the default; GetResultsGrouping reads these three radios as 0, 1 and
  // 2.
  rbResultsGroupSingle = Radio(QStringLiteral("Group all results in a single file"), true, GroupingGroup);
  rbResultsGroupStream = Radio(QStringLiteral("Group results by stream (one stream per file)"), false, GroupingGroup);
  rbResultsGroupReach = Radio(QStringLiteral("Group results by reach (one reach per file)"), false, GroupingGroup);
  auto* grouping = new QVBoxLayout(GroupingGroup);
  grouping->addWidget(rbResultsGroupSingle);
  grouping->addWidget(rbResultsGroupStream);
  grouping->addWidget(rbResultsGroupReach);
  page->addWidget(GroupingGroup);
  page->addStretch(1);
}

void TOptionsForm::BuildSubModelsPage() {
  SubModelsSheet = new QWidget;
  PageControl1->addTab(SubModelsSheet, QStringLiteral("Sub-models"));
  auto* page = new QVBoxLayout(SubModelsSheet);

  SubModelsGroup = new QGroupBox(QStringLiteral("Activate these sub-models"), SubModelsSheet);
  // Both sub-models start switched on.
  COUPCheck = Check(QStringLiteral("COUP-based temperature response function"), true, SubModelsGroup);
  SnowCheck = Check(QStringLiteral("Simple degree-day model/empirical modification of soil temperature"), true,
                    SubModelsGroup);
  auto* models = new QVBoxLayout(SubModelsGroup);
  models->addWidget(COUPCheck);
  models->addWidget(SnowCheck);
  page->addWidget(SubModelsGroup);

  InfiltrationGroup = new QGroupBox(QStringLiteral("Infiltration calculation"), SubModelsSheet);
  PrecipCheck =
      Check(QStringLiteral("Use actual precipitation when calculating infiltration"), false, InfiltrationGroup);
  auto* infiltration = new QVBoxLayout(InfiltrationGroup);
  infiltration->addWidget(
      Text(QStringLiteral("By default the model uses HER when calculating infiltration."), InfiltrationGroup));
  infiltration->addWidget(
      Text(QStringLiteral("Check the box below to use actual precipitation instead."), InfiltrationGroup));
  infiltration->addSpacing(4);
  infiltration->addWidget(PrecipCheck);
  page->addWidget(InfiltrationGroup);
  page->addStretch(1);
}

void TOptionsForm::BuildObservedPage() {
  ObservedSheet = new QWidget;
  PageControl1->addTab(ObservedSheet, QStringLiteral("Observed data"));
  auto* page = new QVBoxLayout(ObservedSheet);
  ObservedGroup =
      new QGroupBox(QStringLiteral("Choose how to handle multiple daily observed data points"), ObservedSheet);
  // Daily means are the default handling of several observations on one day.
  cbObsMeans = Radio(QStringLiteral("Calculate daily means"), true, ObservedGroup);
  cbObsAll = Radio(QStringLiteral("Use all discrete data"), false, ObservedGroup);
  auto* group = new QVBoxLayout(ObservedGroup);
  group->addWidget(cbObsMeans);
  group->addWidget(cbObsAll);
  page->addWidget(ObservedGroup);
  page->addStretch(1);
}

void TOptionsForm::ConnectHandlers() {
  // Only the user's own changes run the handlers (clicked, textEdited): what
  // the program sets from code fires nothing.
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
           BGCheck, GridCheck, ColourCheck, GradientCheck, ThreeCheck, ObsCheck, DateCheck, LeftJustRadio,
           CentreJustRadio, RightJustRadio, PrintFooterCheck, ChartBoundCheck, TitleBoundCheck, aquaticPDCCheck,
           cbFileInitial})
    connect(b, &QAbstractButton::clicked, this, &TOptionsForm::CheckClick);
  // Every switch of the option block marks the project changed.
  for (QAbstractButton* b : OptionBlockControls())
    connect(b, &QAbstractButton::clicked, this, &TOptionsForm::CheckClick);

  // These four edits mark a change and enable Apply only when the user types; text set from code
  // does not count.
  for (QLineEdit* e : {AxisUserEdit, PeriodEdit, ShortNameEdit, LongNameEdit})
    connect(e, &QLineEdit::textEdited, this, &TOptionsForm::EditChange);
  // Typing in a margin edit enables Apply without marking a change; leaving it is checked, and
  // Return is watched by eventFilter.
  for (QLineEdit* e : {PageTopEdit, PageBottomEdit, PageLeftEdit, PageRightEdit, ChartVertEdit, ChartHorizEdit}) {
    connect(e, &QLineEdit::textEdited, this, &TOptionsForm::PageEditChange);
    connect(e, &QLineEdit::editingFinished, this, [this, e] { PageEditExit(e); });
    e->installEventFilter(this);
  }
  // A step leaves a whole number from 0 to 100 in its edit.
  const std::pair<platform::UpDown*, QLineEdit*> steps[] = {{UpDown2, PageTopEdit},   {UpDown3, PageBottomEdit},
                                                            {UpDown1, PageLeftEdit},  {UpDown4, PageRightEdit},
                                                            {UpDown6, ChartVertEdit}, {UpDown8, ChartHorizEdit}};
  for (const auto& [u, e] : steps) {
    // The step is recorded as accepted, so closing the dialog without applying goes back to this
    // text rather than an older one.
    connect(u, &platform::UpDown::Stepped, this, [this, e] {
      acceptedMargins_[e] = e->text();
      PageEditChange();
    });
  }

  connect(AxisAutoRadio, &QRadioButton::clicked, this, &TOptionsForm::AxisAutoRadioClick);
  connect(AxisMaxRadio, &QRadioButton::clicked, this, &TOptionsForm::AxisMaxRadioClick);
  connect(AxisUserRadio, &QRadioButton::clicked, this, &TOptionsForm::AxisUserRadioClick);
  // activated fires only for the user's choice, so refilling the combo from code in
  // AxisUserRadioClick does not run this handler.
  connect(AxisUserCombo, &QComboBox::activated, this, &TOptionsForm::AxisUserComboChange);
  connect(AxisUserEdit, &QLineEdit::editingFinished, this, &TOptionsForm::AxisUserEditExit);
  // An accepted period takes effect on leaving the edit, without Apply.
  connect(PeriodEdit, &QLineEdit::editingFinished, this, &TOptionsForm::PeriodEditExit);

  connect(LogFileCheck, &QCheckBox::clicked, this, &TOptionsForm::LogFileCheckClick);
  connect(NewRadio, &QRadioButton::clicked, this, &TOptionsForm::NewRadioClick);
  connect(AppendRadio, &QRadioButton::clicked, this, &TOptionsForm::AppendRadioClick);
  // Overwrite shares Append's handler: both show the last log file name.
  connect(OverRadio, &QRadioButton::clicked, this, &TOptionsForm::AppendRadioClick);

  // currentRowChanged also fires when rows are set or cleared from code; SelectUnit's
  // fillingNames_ guard turns those calls away.
  connect(ShortNameList, &QListWidget::currentRowChanged, this, &TOptionsForm::ShortNameListClick);
  connect(LongNameList, &QListWidget::currentRowChanged, this, &TOptionsForm::LongNameListClick);
  connect(ShortNameEdit, &QLineEdit::editingFinished, this, &TOptionsForm::ShortNameEditExit);
  connect(LongNameEdit, &QLineEdit::editingFinished, this, &TOptionsForm::LongNameEditExit);

  // Programmatic changes too, so that the stored settings never lag the controls.
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
           BGCheck, GridCheck, ColourCheck, GradientCheck, ThreeCheck, ObsCheck, DateCheck, ZoomCheck, HERCheck,
           AxisMaxRadio, AxisUserRadio, ChartBoundCheck, TitleBoundCheck, PrintFooterCheck, LeftJustRadio,
           CentreJustRadio, RightJustRadio})
    connect(b, &QAbstractButton::toggled, this, &TOptionsForm::StoreChartSettings);
  // textChanged, unlike textEdited, also fires when the footer is set from code, as LoadSettings
  // does.
  connect(FooterEdit, &QLineEdit::textChanged, this, &TOptionsForm::StoreChartSettings);

  // Apply and OK run the same Apply, and OK closes only when it succeeds.
  connect(OKBtn, &QPushButton::clicked, this, &TOptionsForm::OKBtnClick);
  connect(ApplyBtn, &QPushButton::clicked, this, &TOptionsForm::ApplyBtnClick);
}

// Pairs with ProjectOptions::Order() by index: WriteProjectOptions and ReadProjectOptions match
// control k with field k, so this order and that one must agree.
std::array<QAbstractButton*, ProjectOptions::kCount> TOptionsForm::OptionBlockControls() const {
  // clang-format off
  return {OFertCheck,     PDCCheck,      GrowthCheck,    DepCheck,       EffCheck,
          AbsCheck,       LandCheck,     cbFileDate,     CellBalCheck,   DailyCheck,
          RiverBalCheck,  SoilTempCheck, SnowDepthCheck, SnowWaterCheck, rbResultsGroupSingle,
          rbResultsGroupStream, rbResultsGroupReach, COUPCheck, SnowCheck, PrecipCheck};
  // clang-format on
}

// ---------------------------------------------------------------- settings store

namespace {

// The stored settings beside "LogFilename", in reading and writing order.
// clang-format off
constexpr std::array<const char*, 25> kStoredSettingNames = {
    "SaveLog",     "NewLog",       "AppendLog",     "OverwriteLog",
    "BGCheck",     "ZoomCheck",    "GridCheck",     "ColourCheck",   "GradientCheck", "ThreeCheck",
    "ObsCheck",    "DateCheck",    "CBoundCheck",   "TBoundCheck",   "FooterCheck",
    "LeftJust",    "CentreJust",   "RightJust",
    "FooterText",  "TopMargin",    "LeftMargin",    "BottomMargin",  "RightMargin",   "HorizMargin",
    "VertMargin"};
// clang-format on

}  // namespace

QStringList TOptionsForm::StoredSettingNames() {
  // "LogFilename" comes first, then the 25 names in their table order.
  QStringList names{kLogFileNameSetting};
  for (const char* name : kStoredSettingNames) names << QString::fromLatin1(name);
  return names;
}

std::vector<TOptionsForm::StoredSetting> TOptionsForm::StoredSettings() const {
  // The control of each name, in the layout of the names above.
  // clang-format off
  const std::array<QWidget*, kStoredSettingNames.size()> controls = {
      LogFileCheck,  NewRadio,        AppendRadio,     OverRadio,
      BGCheck,       ZoomCheck,       GridCheck,       ColourCheck,     GradientCheck, ThreeCheck,
      ObsCheck,      DateCheck,       ChartBoundCheck, TitleBoundCheck, PrintFooterCheck,
      LeftJustRadio, CentreJustRadio, RightJustRadio,
      FooterEdit,    PageTopEdit,     PageLeftEdit,    PageBottomEdit,  PageRightEdit, ChartHorizEdit,
      ChartVertEdit};
  // clang-format on
  std::vector<StoredSetting> settings;
  // Each entry holds either a button or an edit, the other cast giving null; for example
  // "FooterText" yields a null button and FooterEdit.
  for (std::size_t i = 0; i < controls.size(); ++i)
    settings.push_back(
        {kStoredSettingNames[i], qobject_cast<QAbstractButton*>(controls[i]), qobject_cast<QLineEdit*>(controls[i])});
  return settings;
}

void TOptionsForm::LoadSettings() {
  // Controls go back to their defaults before reading, so a name missing from the store leaves its
  // default in place.
  LogFileEdit->clear();
  SetChecked(NewRadio, true);
  SetChecked(AppendRadio, false);
  SetChecked(OverRadio, false);
  for (QCheckBox* box : {BGCheck, ZoomCheck, GridCheck, ColourCheck, GradientCheck, ThreeCheck, ObsCheck,
                         ChartBoundCheck, TitleBoundCheck, PrintFooterCheck})
    box->setChecked(true);
  // The log file counts as known only when the store holds a non-empty name.
  logFileKnown = false;

  platform::SettingsStore& store = *platform::services().settings;
  if (store.Exists(kLogFileNameSetting)) {
    logFileName = store.Read(kLogFileNameSetting).toString();
    logFileKnown = !logFileName.isEmpty();
  }
  for (const StoredSetting& setting : StoredSettings()) {
    const QString name = QString::fromLatin1(setting.name);
    // With "FooterCheck" missing the footer returns to its default text; a stored "FooterText"
    // read afterwards still replaces it.
    if (!store.Exists(name)) {
      if (setting.button == PrintFooterCheck) FooterEdit->setText(DefaultFooterText());
      continue;
    }
    const QVariant value = store.Read(name);
    if (setting.button) {
      // Buttons go through SetChecked, so a stored 0 can clear a radio and leave its group with
      // none checked.
      SetChecked(setting.button, AsBool(value));
    } else if (setting.edit == FooterEdit) {
      // The footer is taken as stored, even when empty.
      FooterEdit->setText(value.toString());
    } else if (std::optional<int> margin = MarginValue(value.toString())) {
      // A stored margin that is no whole number from 0 to 100 keeps the default.
      setting.edit->setText(QString::number(*margin));
    }
  }
  // The cursor goes back to the start, so a long footer shows its beginning.
  FooterEdit->setCursorPosition(0);
  // Each margin text here is a default or a value MarginValue accepted, so this silent apply turns
  // all six into fractions and records them as accepted.
  ApplyMargins(false);
}

void TOptionsForm::FormClose() {
  // Every setting is written, so that a fresh account gets them all the first
  // time the window closes; "LogFilename" is made here as well when missing,
  // so that the name stored at exit is kept.
  platform::SettingsStore& store = *platform::services().settings;
  for (const StoredSetting& setting : StoredSettings()) {
    // Buttons are written as 1 or 0 and edits as their text, which is what AsBool and MarginValue
    // read back.
    const QVariant value =
        setting.button ? QVariant(setting.button->isChecked() ? 1 : 0) : QVariant(setting.edit->text());
    store.Write(QString::fromLatin1(setting.name), value);
  }
  // A name already stored is left untouched; this form's copy is written only when none exists.
  if (!store.Exists(kLogFileNameSetting)) store.Write(kLogFileNameSetting, logFileName);
  QString error;
  // A failed sync is reported, but the dialog still closes.
  if (!store.Sync(&error)) platform::ShowPlain(error);
}

void TOptionsForm::done(int result) {
  // Refused texts are put back first, so FormClose stores only margins and a period that were
  // accepted.
  RestoreRefusedTexts();
  FormClose();
  // The chart settings took effect as they were changed; closed without OK,
  // the windows not active still showed what the earlier settings drew.
  if (result != QDialog::Accepted) RepaintChildWindows();
  // The chart settings already follow the controls, so closing without OK undoes none of them;
  // only the texts restored above revert.
  QDialog::done(result);
}

// ---------------------------------------------------------------- showing, Apply, OK

void TOptionsForm::FormShow() {
  // The limits are told to drop whatever belongs to windows no longer open before this showing
  // uses them.
  limits_->ForgetClosed();
  // "User defined" needs an open child window; with none it is disabled and the choice falls back
  // to Automatic scaling.
  if (!AnyChildWindowOpen()) {
    AxisUserRadio->setEnabled(false);
    ClearUserAxisControls(false);
    SetChecked(AxisAutoRadio, true);
  } else {
    AxisUserRadio->setEnabled(true);
  }
  // A "User defined" choice kept from before is filled again for whichever window is active now.
  if (AxisUserRadio->isChecked()) AxisUserRadioClick();

  FillNameLists();
  ApplyBtn->setEnabled(false);

  // With a known log file, Append is chosen again at each showing, whatever was chosen the last
  // time.
  if (logFileKnown) {
    AppendRadio->setEnabled(true);
    OverRadio->setEnabled(true);
    SetChecked(AppendRadio, true);
    LogFileEdit->setText(logFileName);
  } else {
    SetChecked(NewRadio, true);
    AppendRadio->setEnabled(false);
    OverRadio->setEnabled(false);
    LogFileEdit->setText(kNewFile);
  }
  // Brings the log controls' enabled states into line with the check and the radios just set.
  LogFileCheckClick();
  // changed records the user's clicks and typing since this showing; CheckClick and EditChange set
  // it.
  changed = false;
}

bool TOptionsForm::Apply() {
  // Only the page showing takes effect now; the others are read when needed.
  QWidget* page = PageControl1->currentWidget();
  if (page == LandscapeSheet) {
    ApplyLandscapeNames();
  } else if (page == PrintingSheet) {
    // A refused margin stops here: Apply stays enabled and OK does not close.
    if (!ApplyMargins(true)) return false;
  }
  // On success Apply is disabled until the next change.
  ApplyBtn->setEnabled(false);
  // The windows read every other setting when they draw, whichever page set it.
  RepaintChildWindows();
  return true;
}

void TOptionsForm::ApplyBtnClick() { Apply(); }

void TOptionsForm::OKBtnClick() {
  if (Apply()) accept();
}

void TOptionsForm::RepaintChildWindows() {
  if (mdiArea_) RedrawFollowingWindows(*mdiArea_);
}

void TOptionsForm::CheckClick() {
  // Clicks mark the change as well as enabling Apply.
  ApplyBtn->setEnabled(true);
  changed = true;
}

void TOptionsForm::EditChange() {
  ApplyBtn->setEnabled(true);
  changed = true;
}

// Margin typing enables Apply but leaves changed as it was.
void TOptionsForm::PageEditChange() { ApplyBtn->setEnabled(true); }

// ---------------------------------------------------------------- option block

int TOptionsForm::GetResultsGrouping() const {
  // Reach and stream map to 2 and 1; single and the case of no radio checked both give 0.
  if (rbResultsGroupStream->isChecked()) return 1;
  if (rbResultsGroupReach->isChecked()) return 2;
  return 0;
}

ProjectOptions TOptionsForm::WriteProjectOptions() const {
  ProjectOptions options;
  const auto controls = OptionBlockControls();
  // Each control's check state goes into the field its index names through the pointer-to-member
  // table.
  for (std::size_t k = 0; k < controls.size(); ++k) options.*(ProjectOptions::Order()[k]) = controls[k]->isChecked();
  return options;
}

void TOptionsForm::ReadProjectOptions(const ProjectOptions& options) {
  const auto controls = OptionBlockControls();
  // Set through SetChecked, so a false grouping radio is cleared even when it is auto-exclusive.
  for (std::size_t k = 0; k < controls.size(); ++k) SetChecked(controls[k], options.*(ProjectOptions::Order()[k]));
}

// ---------------------------------------------------------------- print margins and surface period

namespace {

// Why a margin text cannot be taken; empty when it can.
QString MarginProblem(const QString& text) {
  bool ok = false;
  // Whitespace is trimmed before the whole-number parse, as in MarginValue.
  const int value = text.trimmed().toInt(&ok);
  if (!ok) {
    // "4,500" may be a thousands figure and "2,5" is a number: neither is
    // told it is none.
    const platform::NumberReading reading = platform::ReadNumber(text);
    // A text that may mean more than one number gets a message built for it, with this same check
    // handed on.
    if (reading.kind == platform::NumberReading::Kind::Ambiguous)
      return platform::AmbiguousNumberText(text, reading, MarginProblem);
    // A real but fractional number, such as "2.5", is told to be whole rather than told it is no
    // number.
    if (reading.kind == platform::NumberReading::Kind::Number && reading.value != std::floor(reading.value))
      return platform::WholeOnlyText(text);
    // Anything else, for instance "abc" or an empty edit, is no number.
    return kNumberMessage;
  }
  // A whole number out of range: "150" or "-3".
  if (value < 0 || value > kMarginHighest) return kRangeMessage;
  // An empty message means the text is accepted.
  return QString();
}

}  // namespace

bool TOptionsForm::PageEditExit(QLineEdit* edit) {
  // An unmodified edit was accepted or set from code. Showing a message takes focus from the edit,
  // which raises editingFinished again; checkingEdit_ turns that nested call away.
  if (!edit->isModified() || checkingEdit_) return true;
  const QString problem = MarginProblem(edit->text());
  if (problem.isEmpty()) {
    // The text is recorded as the last accepted one, for RestoreRefusedTexts.
    edit->setModified(false);
    acceptedMargins_[edit] = edit->text();
    return true;
  }
  checkingEdit_ = true;
  platform::ShowError(problem);
  checkingEdit_ = false;
  // Focus returns to the refused edit so the user can correct it; the text itself is kept.
  edit->setFocus();
  // False tells eventFilter to swallow the Return.
  return false;
}

bool TOptionsForm::eventFilter(QObject* watched, QEvent* event) {
  // A text refused here is not refused once more by the Apply that Return
  // would press.
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // A refused margin text eats the Return, so the default Apply button is not pressed to refuse
    // it again; an accepted text lets Return through to Apply.
    if (edit && (key == Qt::Key_Return || key == Qt::Key_Enter) && !PageEditExit(edit)) return true;
  }
  // Every other event goes on to the usual handling.
  return QDialog::eventFilter(watched, event);
}

std::array<QLineEdit*, 6> TOptionsForm::MarginEdits() const {
  // Left, right, top, bottom, horizontal, vertical: the order of the margin pointers in
  // ApplyMargins.
  return {PageLeftEdit, PageRightEdit, PageTopEdit, PageBottomEdit, ChartHorizEdit, ChartVertEdit};
}

bool TOptionsForm::ApplyMargins(bool tell) {
  const std::array<QLineEdit*, 6> edits = MarginEdits();
  // Filled in the same order as MarginEdits, so edit i feeds margin i.
  float* margins[] = {&leftMargin, &rightMargin, &topMargin, &bottomMargin, &horizMargin, &vertMargin};
  // All six or none: a bad text leaves every margin in force as it was.
  int values[6];
  // Every text is checked before any margin is written.
  for (int i = 0; i < 6; ++i) {
    std::optional<int> value = MarginValue(edits[i]->text());
    if (!value) {
      // Called with tell false, a bad text fails silently; with tell true only the first bad edit
      // is reported and focused.
      if (tell) {
        checkingEdit_ = true;
        platform::ShowError(MarginProblem(edits[i]->text()));
        checkingEdit_ = false;
        edits[i]->setFocus();
      }
      return false;
    }
    values[i] = *value;
  }
  for (int i = 0; i < 6; ++i) {
    *margins[i] = static_cast<float>(values[i] * 0.01);
    // Each edit's text becomes the accepted text that RestoreRefusedTexts falls back to.
    acceptedMargins_[edits[i]] = edits[i]->text();
  }
  // The new fractions reach the chart settings at once.
  StoreChartSettings();
  return true;
}

namespace {

// A whole number of days above 0, or nothing.
std::optional<int> PeriodDays(const QString& text) { return platform::PositiveWhole(text); }

}  // namespace

void TOptionsForm::PeriodEditExit() {
  // The same guard as the margin edits: untouched, or re-entered while a message shows.
  if (!PeriodEdit->isModified() || checkingEdit_) return;
  if (const std::optional<int> days = PeriodDays(PeriodEdit->text())) {
    // Taken straight into the limits, so the surface window uses it without Apply.
    limits_->surfacePeriod = *days;
    PeriodEdit->setModified(false);
    return;
  }
  // Refused once, here; the surface window only ever sees an accepted period.
  checkingEdit_ = true;
  // Used to judge each reading of a text that could mean more than one number.
  const auto periodRefusal = [](const QString& typed) { return PeriodDays(typed) ? QString() : kPeriodMessage; };
  // An ambiguous text gets its own message; anything else, such as "0" or "-3", gets the plain
  // period message.
  platform::ShowError(platform::AmbiguityOf(PeriodEdit->text(), periodRefusal).value_or(kPeriodMessage));
  checkingEdit_ = false;
  // The period in force goes back into the edit; setText clears the modified flag, so the next
  // exit passes quietly.
  PeriodEdit->setText(QString::number(limits_->surfacePeriod));
  // Focus and full selection let the user type the period again.
  PeriodEdit->setFocus();
  PeriodEdit->selectAll();
}

void TOptionsForm::RestoreRefusedTexts() {
  // Set from code, so that a check on leaving the edit finds nothing to refuse.
  for (QLineEdit* edit : MarginEdits())
    if (!MarginValue(edit->text())) edit->setText(acceptedMargins_[edit]);
  // A refused period goes back to the one in force.
  if (!PeriodDays(PeriodEdit->text())) PeriodEdit->setText(QString::number(limits_->surfacePeriod));
}

// ---------------------------------------------------------------- y-axis limits

QWidget* TOptionsForm::ActiveChildWindow() const {
  // The widget inside the active subwindow, or null when there is no area or no active subwindow.
  if (!mdiArea_) return nullptr;
  QMdiSubWindow* window = mdiArea_->currentSubWindow();
  return window ? window->widget() : nullptr;
}

// False without an area, even when windows exist elsewhere.
bool TOptionsForm::AnyChildWindowOpen() const { return mdiArea_ && !mdiArea_->subWindowList().isEmpty(); }

void TOptionsForm::UpdateChildWindows() {
  if (!mdiArea_) return;
  // Each child widget is scheduled for a repaint so it reads the current axis choice.
  for (QMdiSubWindow* child : mdiArea_->subWindowList())
    if (QWidget* window = child->widget()) window->update();
}

void TOptionsForm::ClearUserAxisControls(bool enable) {
  // Both controls are emptied, then the four enabled or disabled together.
  AxisUserCombo->clear();
  AxisUserEdit->clear();
  for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, AxisUserCombo, AxisUserEdit})
    w->setEnabled(enable);
}

void TOptionsForm::AxisAutoRadioClick() {
  // Leaving "User defined" empties its controls; every child is repainted under the new choice.
  ClearUserAxisControls(false);
  // The user's limits hold only under "User defined": they are kept for that
  // choice made again, whichever window is active now.
  UpdateChildWindows();
  ApplyBtn->setEnabled(true);
}

void TOptionsForm::AxisMaxRadioClick() {
  // Same steps as Automatic scaling: only the choice itself differs.
  ClearUserAxisControls(false);
  // No top is fixed where it stands: it is one reach's or one day's, and
  // would cut the others' values flat. A window that honours the option
  // takes the largest value of the run itself; any other scales itself.
  UpdateChildWindows();
  ApplyBtn->setEnabled(true);
}

namespace {

// A top as the edit shows it, for whichever chart is chosen: every digit of
// a top drawn, so that a user who leaves the box as it is reads the top in force.
QString TopText(double top) { return platform::FormatFixedAtLeast(top, 6, 1); }

}  // namespace

void TOptionsForm::AxisUserRadioClick() {
  // The controls are enabled and emptied before being filled for the active window.
  ClearUserAxisControls(true);
  UpdateChildWindows();
  QWidget* window = ActiveChildWindow();
  // Only an active window that offers axis-limit charts fills the combo; any other leaves it empty
  // but enabled.
  auto* charts = dynamic_cast<AxisLimitWindow*>(window);
  if (!charts) return;
  // The user's limits hold again: the window is drawn with them before its
  // tops are read, else the box would show a top of the choice before.
  charts->DrawUnderOptions();
  const std::vector<AxisLimitWindow::Chart> list = charts->LimitCharts();
  for (const AxisLimitWindow::Chart& chart : list)
    AxisUserCombo->addItem(window->windowTitle() + QStringLiteral(": ") + chart.title, chart.variable);
  // A window with no charts leaves the edit empty.
  if (list.empty()) return;
  AxisUserCombo->setCurrentIndex(0);
  // The first chart is chosen, showing the user's top when one is held, else the chart's own
  // maximum.
  AxisUserEdit->setText(TopText(HeldMaximum(window, list.front())));
}

void TOptionsForm::AxisUserComboChange(int) {
  // Refreshes the edit for the chart the user picked; nothing happens when the chart cannot be
  // found.
  if (std::optional<ChosenChart> chosen = FindChosenChart())
    AxisUserEdit->setText(TopText(HeldMaximum(chosen->window, chosen->chart)));
}

double TOptionsForm::HeldMaximum(const QWidget* window, const AxisLimitWindow::Chart& chart) const {
  // The user's top for this window and variable when one is held, else the chart's maximum as
  // drawn.
  return limits_->Maximum(window, chart.variable).value_or(chart.maximum);
}

void TOptionsForm::AxisUserEditExit() {
  // Leaving the edit without typing in it changes nothing.
  if (!AxisUserEdit->isModified() || checkingEdit_) return;
  // Cleared before anything else, so leaving again without typing does not repeat a check or a
  // message.
  AxisUserEdit->setModified(false);
  std::optional<ChosenChart> chosen = FindChosenChart();
  // With no active chart window or no item chosen, the typed text is dropped.
  if (!chosen) return;
  const std::optional<double> typed = platform::ParseNumber(AxisUserEdit->text());
  // The limit is kept in single precision: a number beyond its range would
  // run the axis to infinity, so it is no number here either.
  if (!typed || !std::isfinite(static_cast<float>(*typed))) {
    checkingEdit_ = true;
    // An ambiguous text gets its own message; otherwise the text is quoted as not a floating-point
    // value.
    platform::ShowError(
        platform::AmbiguityOf(AxisUserEdit->text()).value_or(kFloatMessage.arg(AxisUserEdit->text())));
    checkingEdit_ = false;
    return;
  }
  const float limit = static_cast<float>(*typed);
  // The maximum is fixed either way; a limit not above the minimum keeps it,
  // and the box shows the top that holds rather than the text refused.
  const double maximum = limit > chosen->chart.minimum ? limit : chosen->chart.maximum;
  limits_->SetMaximum(chosen->window, chosen->chart.variable, maximum);
  // The float is compared as a double; when the stored top differs from the typed value the box
  // shows the stored one.
  if (maximum != limit) AxisUserEdit->setText(TopText(maximum));
  // Only the chosen chart's window is repainted.
  chosen->window->update();
}

std::optional<TOptionsForm::ChosenChart> TOptionsForm::FindChosenChart() const {
  QWidget* window = ActiveChildWindow();
  auto* charts = dynamic_cast<AxisLimitWindow*>(window);
  // No chart window active, or no item chosen, gives nothing.
  if (!charts || AxisUserCombo->currentIndex() < 0) return std::nullopt;
  const QString variable = AxisUserCombo->currentData().toString();
  // Looked up among the window's current charts by variable, so an item whose chart is no longer
  // drawn finds nothing.
  for (AxisLimitWindow::Chart& chart : charts->LimitCharts())
    if (chart.variable == variable) return ChosenChart{window, chart};
  return std::nullopt;
}

std::optional<double> TOptionsForm::UserAxisMaximum(const QWidget* window, const QString& variable) const {
  // Only a top the user set is returned; no chart maximum is filled in here.
  return limits_->Maximum(window, variable);
}

// ---------------------------------------------------------------- log options

void TOptionsForm::LogFileCheckClick() {
  const bool on = LogFileCheck->isChecked();
  // New, the caption and the log-name label follow the check every time.
  for (QWidget* w : std::initializer_list<QWidget*>{LogGroup, StaticText1, NewRadio, Label7}) w->setEnabled(on);
  // Append and Overwrite follow it only when a log file is known; otherwise they keep the state
  // FormShow gave them.
  if (logFileKnown) {
    AppendRadio->setEnabled(on);
    OverRadio->setEnabled(on);
  }
}

// Shows the new-file caption; the stored log file name itself is not changed.
void TOptionsForm::NewRadioClick() { LogFileEdit->setText(kNewFile); }

void TOptionsForm::AppendRadioClick() { LogFileEdit->setText(logFileName); }

// ---------------------------------------------------------------- landscape-unit names

namespace {

// A name list may be shorter than the unit count: the missing names are empty.
const std::string& NameAt(const std::vector<std::string>& names, std::size_t i) {
  // A static empty string, so the reference outlives the call.
  static const std::string kNone;
  return i < names.size() ? names[i] : kNone;
}

}  // namespace

// Null when no source was set or the source has no set to give.
CParSet* TOptionsForm::CurrentParSet() const { return parSetSource_ ? parSetSource_() : nullptr; }

void TOptionsForm::FillNameLists() {
  // Clearing and filling the lists emit currentRowChanged; the flag makes SelectUnit ignore those.
  fillingNames_ = true;
  ShortNameList->clear();
  LongNameList->clear();
  ShortNameEdit->clear();
  LongNameEdit->clear();
  if (const CParSet* set = CurrentParSet()) {
    // A negative unit count is taken as none.
    const std::size_t units = static_cast<std::size_t>(std::max(0, set->landscapeUnitCount));
    for (std::size_t i = 0; i < units; ++i) {
      // Names are held as file bytes and shown through FromFileText; a missing name shows as an
      // empty row.
      ShortNameList->addItem(FromFileText(NameAt(set->landscapeShortNames, i)));
      LongNameList->addItem(FromFileText(NameAt(set->landscapeLongNames, i)));
    }
    if (units > 0) {
      // The edits show unit 0's names although no row is current, so TakeUnitName finds no item
      // and takes no edit until a row is chosen.
      ShortNameEdit->setText(ShortNameList->item(0)->text());
      LongNameEdit->setText(LongNameList->item(0)->text());
    }
  }
  // No row is chosen after filling.
  ShortNameList->setCurrentRow(-1);
  LongNameList->setCurrentRow(-1);
  fillingNames_ = false;
}

void TOptionsForm::SelectUnit(int row) {
  // Clearing a list raises row -1, which is ignored.
  if (fillingNames_ || row < 0) return;
  fillingNames_ = true;
  // Each setCurrentRow raises currentRowChanged on its list; the flag stops those from coming back
  // here.
  ShortNameList->setCurrentRow(row);
  LongNameList->setCurrentRow(row);
  if (QListWidgetItem* item = ShortNameList->item(row)) ShortNameEdit->setText(item->text());
  if (QListWidgetItem* item = LongNameList->item(row)) LongNameEdit->setText(item->text());
  fillingNames_ = false;
}

void TOptionsForm::ShortNameListClick(int row) { SelectUnit(row); }

void TOptionsForm::LongNameListClick(int row) { SelectUnit(row); }

void TOptionsForm::ShortNameEditExit() { TakeUnitName(ShortNameEdit, ShortNameList, "The short name"); }

void TOptionsForm::LongNameEditExit() { TakeUnitName(LongNameEdit, LongNameList, "The long name"); }

void TOptionsForm::TakeUnitName(QLineEdit* edit, QListWidget* list, const char* what) {
  QListWidgetItem* item = list->item(list->currentRow());
  // Nothing is taken with no current row, an empty text, a name that did not change, or during a
  // message; an emptied edit keeps the unit's name.
  if (!item || edit->text().isEmpty() || edit->text() == item->text() || checkingEdit_) return;
  // An empty result means the name can be written to the parameter files.
  const QString unwritable = UnwritableText(edit->text(), what);
  if (unwritable.isEmpty()) {
    // Only the list row changes; the parameter set receives it when Apply is pressed on this page.
    item->setText(edit->text());
    return;
  }
  // Refused once, here; the unit keeps its name.
  checkingEdit_ = true;
  platform::ShowError(unwritable);
  checkingEdit_ = false;
  // The unit's name goes back into the edit, selected for retyping.
  edit->setText(item->text());
  edit->setFocus();
  edit->selectAll();
}

void TOptionsForm::ApplyLandscapeNames() {
  CParSet* set = CurrentParSet();
  if (!set) return;
  const std::size_t units = static_cast<std::size_t>(std::max(0, set->landscapeUnitCount));
  bool renamed = false;
  auto take = [&](std::vector<std::string>& names, const QListWidget* list) {
    // Name vectors shorter than the unit count grow with empty names, so each unit has a slot.
    if (names.size() < units) names.resize(units);
    // Bounded by both the unit count and the list's rows.
    for (std::size_t i = 0; i < units && static_cast<int>(i) < list->count(); ++i) {
      // Converted to file bytes, the form in which the set keeps its names.
      std::string name = ToFileText(list->item(static_cast<int>(i))->text());
      // Unchanged names are skipped, so renamed is set only by a real change.
      if (names[i] == name) continue;
      names[i] = std::move(name);
      renamed = true;
    }
  };
  take(set->landscapeShortNames, ShortNameList);
  take(set->landscapeLongNames, LongNameList);
  // The set is marked changed only when at least one name differs.
  if (renamed) set->changed = true;
}
