// The options window: the store of every user setting. The chart settings
// and y-axis limits it edits live in the workspace (ChartSettings.h), where
// the chart windows read them; other windows read its controls directly. Chart, print and log
// settings live in the settings store (read when the window is made, written
// whenever it closes); the model and result switches travel with the project
// as its option block.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "ProjectOptions.h"
#include "charts/AxisLimits.h"
#include "charts/ChartSettings.h"
#include "platform/PreparedDialog.h"

class CParSet;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMdiArea;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace platform {
class UpDown;
}

class TOptionsForm : public platform::PreparedDialog {
  Q_OBJECT
 public:
  explicit TOptionsForm(QWidget* parent = nullptr);
  ~TOptionsForm() override;

  // Where the current parameter set is found, asked afresh at each use
  // (a load replaces the set).
  void SetParSetSource(std::function<CParSet*()> source);
  // The main window's child windows: the y-axis limits act on them and the
  // chart settings repaint them.
  void SetMdiArea(QMdiArea* area);
  // Where the chart settings and y-axis limits it edits are kept from now on
  // (the workspace's); they take the values in force. Until then, its own.
  void SetChartSettings(ChartSettings* settings, UserAxisLimits* limits);

  void FormShow() override;
  void ApplyBtnClick();
  void OKBtnClick();

  // The names of the settings the window keeps in the settings store,
  // "LogFilename" first, then the others in reading and writing order.
  static QStringList StoredSettingNames();

  // 1 grouped by stream, 2 by reach, else 0 (one file).
  int GetResultsGrouping() const;
  // The option block: the twenty switches as the project file holds them.
  ProjectOptions WriteProjectOptions() const;
  // Sets the twenty controls, disabled ones as well. Fires no change handler.
  void ReadProjectOptions(const ProjectOptions& options);

  // The maximum the user fixed for the chart of `variable` in `window`, if any.
  std::optional<double> UserAxisMaximum(const QWidget* window, const QString& variable) const;
  // The 3D surface chart period in days: the last whole number above 0 entered.
  int SurfacePeriod() const { return limits_->surfacePeriod; }

  bool changed = false;       // an option changed since the window was shown
  bool logFileKnown = false;  // a log file name came from the settings store
  QString logFileName;        // the last log file
  // Print layout in force, as fractions of the page.
  float topMargin = 0.02f;
  float bottomMargin = 0.05f;
  float leftMargin = 0.02f;
  float rightMargin = 0.02f;
  float horizMargin = 0.02f;
  float vertMargin = 0.02f;

  QTabWidget* PageControl1;
  QWidget* ChartsSheet;
  QWidget* LogSheet;
  QWidget* LandscapeSheet;
  QWidget* PrintingSheet;
  QWidget* InputsSheet;
  QWidget* ResultsSheet;
  QWidget* SubModelsSheet;
  QWidget* ObservedSheet;
  QPushButton* OKBtn;
  QPushButton* ApplyBtn;

  // Charts
  QGroupBox* AppearanceGroup;
  QCheckBox* BGCheck;
  QCheckBox* ZoomCheck;
  QCheckBox* GridCheck;
  QCheckBox* ColourCheck;
  QCheckBox* GradientCheck;
  QCheckBox* ThreeCheck;
  QCheckBox* ObsCheck;
  QCheckBox* DateCheck;
  QCheckBox* HERCheck;
  QGroupBox* AxisGroup;
  QRadioButton* AxisAutoRadio;
  QRadioButton* AxisMaxRadio;
  QRadioButton* AxisUserRadio;
  QLabel* Label1;
  QLineEdit* AxisUserEdit;
  QLabel* Label2;
  QComboBox* AxisUserCombo;
  QLabel* Label14;
  QLineEdit* PeriodEdit;
  QLabel* Label15;

  // Log File
  QCheckBox* LogFileCheck;
  QGroupBox* LogGroup;
  QLabel* StaticText1;
  QRadioButton* NewRadio;
  QRadioButton* AppendRadio;
  QRadioButton* OverRadio;
  QLabel* Label7;
  QLineEdit* LogFileEdit;

  // Landscape units
  QGroupBox* NamesGroup;
  QLabel* StaticText2;
  QLabel* StaticText3;
  QLabel* Label3;
  QLabel* Label5;
  QLineEdit* ShortNameEdit;
  QListWidget* ShortNameList;
  QLabel* Label4;
  QLabel* Label6;
  QLineEdit* LongNameEdit;
  QListWidget* LongNameList;

  // Printing
  QGroupBox* MarginsGroup;
  QLineEdit* PageTopEdit;
  QLineEdit* PageBottomEdit;
  QLineEdit* PageLeftEdit;
  QLineEdit* PageRightEdit;
  platform::UpDown* UpDown2;
  platform::UpDown* UpDown3;
  platform::UpDown* UpDown1;
  platform::UpDown* UpDown4;
  QGroupBox* SpacingGroup;
  QLineEdit* ChartVertEdit;
  QLineEdit* ChartHorizEdit;
  platform::UpDown* UpDown6;
  platform::UpDown* UpDown8;
  QGroupBox* PresentationGroup;
  QLabel* Label17;
  QRadioButton* LeftJustRadio;
  QRadioButton* CentreJustRadio;
  QRadioButton* RightJustRadio;
  QCheckBox* PrintFooterCheck;
  QLabel* Label16;
  QLineEdit* FooterEdit;
  QGroupBox* FramesGroup;
  QCheckBox* ChartBoundCheck;
  QCheckBox* TitleBoundCheck;

  // Inputs
  QGroupBox* InputsGroup;
  QCheckBox* OFertCheck;
  QCheckBox* PDCCheck;
  QCheckBox* GrowthCheck;
  QCheckBox* DepCheck;
  QCheckBox* EffCheck;
  QCheckBox* AbsCheck;
  QCheckBox* LandCheck;
  QCheckBox* aquaticPDCCheck;

  // Results
  QGroupBox* FileOptionsGroup;
  QCheckBox* cbFileDate;
  QCheckBox* cbFileInitial;
  QGroupBox* AdditionalGroup;
  QCheckBox* CellBalCheck;
  QCheckBox* RiverBalCheck;
  QCheckBox* SnowDepthCheck;
  QCheckBox* DailyCheck;
  QCheckBox* SoilTempCheck;
  QCheckBox* SnowWaterCheck;
  QGroupBox* GroupingGroup;
  QRadioButton* rbResultsGroupSingle;
  QRadioButton* rbResultsGroupStream;
  QRadioButton* rbResultsGroupReach;

  // Sub-models
  QGroupBox* SubModelsGroup;
  QCheckBox* COUPCheck;
  QCheckBox* SnowCheck;
  QGroupBox* InfiltrationGroup;
  QCheckBox* PrecipCheck;

  // Observed data
  QGroupBox* ObservedGroup;
  QRadioButton* cbObsMeans;
  QRadioButton* cbObsAll;

 protected:
  // Every close, by OK, the close box or Escape, writes the settings; an edit
  // holding a text its check refuses is first set back to its last accepted
  // value.
  void done(int result) override;
  // Return in a margin edit checks it before it presses Apply.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildChartsPage();
  void BuildLogPage();
  void BuildLandscapePage();
  void BuildPrintingPage();
  void BuildInputsPage();
  void BuildResultsPage();
  void BuildSubModelsPage();
  void BuildObservedPage();
  void ConnectHandlers();

  void LoadSettings();
  void FormClose();

  void CheckClick();
  void EditChange();
  void PageEditChange();
  bool PageEditExit(QLineEdit* edit);
  void PeriodEditExit();

  void AxisAutoRadioClick();
  void AxisMaxRadioClick();
  void AxisUserRadioClick();
  void AxisUserComboChange(int index);
  void AxisUserEditExit();
  void ClearUserAxisControls(bool enable);

  void LogFileCheckClick();
  void NewRadioClick();
  void AppendRadioClick();

  CParSet* CurrentParSet() const;
  void FillNameLists();
  void SelectUnit(int row);
  void ShortNameListClick(int row);
  void LongNameListClick(int row);
  void ShortNameEditExit();
  void LongNameEditExit();
  // Takes the name typed into the edit for the unit chosen in the list; a
  // name holding a character no file can hold is refused with a message.
  void TakeUnitName(QLineEdit* edit, QListWidget* list, const char* what);
  bool Apply();
  void ApplyLandscapeNames();
  bool ApplyMargins(bool tell);
  // The six margin edits, in the order of the margins they set.
  std::array<QLineEdit*, 6> MarginEdits() const;
  // Before the window closes: an edit whose text its check refuses shows its
  // last accepted value again, so that neither the window nor the settings
  // keep a refused text.
  void RestoreRefusedTexts();

  void RepaintChildWindows();
  // Asks every child window to paint, which redraws one whose charts the
  // settings changed, whichever window is active.
  void UpdateChildWindows();
  QWidget* ActiveChildWindow() const;
  bool AnyChildWindowOpen() const;
  struct ChosenChart {
    QWidget* window;
    AxisLimitWindow::Chart chart;
  };
  // The chart picked in AxisUserCombo, looked up by what it shows.
  std::optional<ChosenChart> FindChosenChart() const;
  // The top that holds for the chart under "User defined": the user's limit,
  // else the top drawn, the window drawn under that choice.
  double HeldMaximum(const QWidget* window, const AxisLimitWindow::Chart& chart) const;
  // The chart settings from the controls, written whenever one of them
  // changes and whenever the margins in force change.
  void StoreChartSettings();

  // The twenty controls of the option block, in block order.
  std::array<QAbstractButton*, ProjectOptions::kCount> OptionBlockControls() const;

  // A stored setting beside "LogFilename": a bool of a button or a text of an
  // edit. In reading and writing order.
  struct StoredSetting {
    const char* name;
    QAbstractButton* button;
    QLineEdit* edit;
  };
  std::vector<StoredSetting> StoredSettings() const;

  std::function<CParSet*()> parSetSource_;
  QPointer<QMdiArea> mdiArea_;
  ChartSettings ownSettings_;
  UserAxisLimits ownLimits_;
  ChartSettings* settings_ = &ownSettings_;
  UserAxisLimits* limits_ = &ownLimits_;
  std::map<const QLineEdit*, QString> acceptedMargins_;  // each margin edit's last text its check took
  bool fillingNames_ = false;  // the lists are being set from code
  bool checkingEdit_ = false;  // an exit check is showing its message
};
