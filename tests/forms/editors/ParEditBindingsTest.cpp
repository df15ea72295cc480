// Every box of the four parameter editors, found by the caption users see:
// the unit beside it reads as it should, and a value typed into it and
// applied changes exactly its parameter of the shown block and nothing else.
// The containers and indexes below are those of the parameter blocks' own
// lists, written out here rather than taken from the editors.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTextDocument>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "editors/CellParEdit.h"
#include "editors/ReachParEdit.h"
#include "editors/RiverParEdit.h"
#include "editors/SubParEdit.h"
#include "support/ParEditTestFixture.h"

using formstest::Fakes;
using platform::MsgAnswer;

namespace {

// One box: where users find it, its caption and unit, and the value it edits.
struct Binding {
  // Tab text of the editor's top-level page; OpenPage also requires that tab to be visible.
  const char* page;
  // Tab text within the first QTabWidget found on the page.
  const char* subPage;  // "" for none
  // Title of a visible QGroupBox on the (sub)page. If several share it, the last one found is
  // searched.
  const char* group;    // "" for none
  // Compared with the label as Reads renders it, so rich-text formulae and non-breaking spaces
  // match plain text.
  const char* caption;
  // Expected text of the label within 30 pixels right of the box. An empty string also matches
  // when no such label exists.
  const char* unit;     // "" for none
  // Must equal a container name used by the editor's stored lambda, since it forms the middle part
  // of the Values key.
  const char* container;
  int index;
  // Without it, CheckBindings types 100 + 2 × row, so each row writes a value no other row writes.
  const char* typed = nullptr;    // the text typed; a distinct whole number when none
  // That box is lowered by as much as this one rises, so the shares keep the sum they had before.
  const char* balance = nullptr;  // caption of a box on the same page typed too, one less than it held
};

// Every value an editor's Apply may write, keyed "block container index".
using Values = std::map<std::string, double>;

// Writes one entry per element, for example "1 parameters 31" for element 31 of unit 1's
// parameters, overwriting any earlier entry of that key.
void Add(Values& values, const std::string& block, const char* container, const CParContainer& from) {
  for (std::size_t i = 0; i < from.Size(); ++i)
    values[block + ' ' + container + ' ' + std::to_string(i)] = from.GetValue(i);
}

// Doubles are compared exactly, so any rewrite to a different value counts, and an unchanged set
// yields an empty map.
Values Changed(const Values& before, const Values& after) {
  Values changed;
  for (const auto& [key, value] : after) {
    const auto old = before.find(key);
    if (old == before.end() || old->second != value) changed[key] = value;
  }
  for (const auto& [key, value] : before)
    if (!after.count(key)) changed[key + " (gone)"] = value;
  return changed;
}

// A caption as it reads on the screen (the flow formulae are rich text).
QString Reads(const QLabel& label) {
  // Rich-text captions are turned into the plain text users read, then non-breaking spaces become
  // blanks and runs of whitespace collapse to one blank.
  QString text = label.text();
  if (Qt::mightBeRichText(text)) {
    QTextDocument document;
    document.setHtml(text);
    text = document.toPlainText();
  }
  return text.replace(QChar::Nbsp, QChar(' ')).simplified();
}

// Places every widget in its window's coordinates, so a label and a box under different parents
// can be compared by position.
QRect InWindow(const QWidget& w) { return QRect(w.mapTo(w.window(), QPoint(0, 0)), w.size()); }

// The nearest visible widget right of `from` on its row, at most `reach`
// pixels away.
template <class W>
W* RightOf(QWidget& scope, const QWidget& from, int reach) {
  // The gap runs from the right edge of `from` to the left edge of a candidate. A candidate counts
  // only if its vertical centre lies within the rows of `from`.
  const QRect left = InWindow(from);
  W* nearest = nullptr;
  // Starting at reach + 1 accepts gaps up to reach inclusive. Later candidates must be strictly
  // nearer, so on a tie the first one found is kept.
  int distance = reach + 1;
  for (W* w : scope.findChildren<W*>()) {
    // Widgets on pages that are not open are invisible, so only the page opened by Find is
    // searched.
    if (!w->isVisible()) continue;
    const QRect r = InWindow(*w);
    const int gap = r.left() - left.right();
    if (gap < 0 || gap >= distance || r.center().y() < left.top() || r.center().y() > left.bottom()) continue;
    nearest = w;
    distance = gap;
  }
  return nearest;
}

// Opens the page of tab text `name` as a click on its tab does.
QWidget* OpenPage(QTabWidget* pages, const QString& name) {
  // A null tab widget or a hidden tab of that name yields null, which makes Find report the row as
  // not found.
  for (int i = 0; pages && i < pages->count(); ++i)
    if (pages->tabText(i) == name && pages->isTabVisible(i)) {
      pages->setCurrentIndex(i);
      // Lets the switch to the new page take effect before visibility and geometry of its children
      // are tested.
      QCoreApplication::processEvents();
      return pages->widget(i);
    }
  return nullptr;
}

// One editor under test: its window, its top-level tab widget, the core that owns the boxes and
// buttons, and the key of the block it shows.
struct Editor {
  QWidget* window;
  QTabWidget* pages;
  pareditor::ParEditCore* core;
  // Key of the shown block, used as the first part of each expected key, so a write into any other
  // block appears as an extra change.
  std::string shown;              // the block key of the block shown
  // Snapshot of every value Apply may write, taken before and after each row.
  std::function<Values()> stored; // what Apply writes into
};

// A null box means the row could not be located, and the unit is then left empty.
struct Found {
  QLineEdit* box = nullptr;
  QString unit;
};

// The box of a caption where users see it, and the unit label beside it.
Found Find(const Editor& e, const Binding& b, const char* caption) {
  // Narrows the search area step by step: page, then sub-page, then group box. Any step that finds
  // nothing ends with an empty Found.
  QWidget* area = OpenPage(e.pages, b.page);
  if (area && *b.subPage) area = OpenPage(area->findChild<QTabWidget*>(), b.subPage);
  if (area && *b.group) {
    QWidget* group = nullptr;
    for (QGroupBox* g : area->findChildren<QGroupBox*>())
      if (g->isVisible() && g->title() == b.group) group = g;
    area = group;
  }
  if (!area) return {};
  // A caption must be unique among the visible labels of the area, so a box cannot be checked
  // against a neighbour that shares its caption.
  QLabel* label = nullptr;
  for (QLabel* l : area->findChildren<QLabel*>())
    if (l->isVisible() && Reads(*l) == caption) {
      if (label) return {};  // two boxes of one caption in one place
      label = l;
    }
  if (!label) return {};
  Found found;
  // The box is the nearest visible line edit up to 400 pixels right of its caption.
  found.box = RightOf<QLineEdit>(*area, *label, 400);
  if (!found.box) return {};
  if (const QLabel* unit = RightOf<QLabel>(*area, *found.box, 30)) found.unit = Reads(*unit);
  return found;
}

// For each row: find the box, check its unit, type a value, commit it as leaving the box does,
// apply with Yes, and require that exactly the expected keys changed.
void CheckBindings(Editor& e, const std::vector<Binding>& rows) {
  std::set<QLineEdit*> visited;
  int row = 0;
  for (const Binding& b : rows) {
    // Incremented before use, so the first row types 102, the second 104, and so on.
    ++row;
    SCOPED_TRACE(std::string(b.page) + " / " + b.subPage + " / " + b.group + " / " + b.caption);
    const Found found = Find(e, b, b.caption);
    if (!found.box) {
      ADD_FAILURE() << "no box of that caption";
      continue;
    }
    visited.insert(found.box);
    EXPECT_EQ(found.unit, QString::fromUtf8(b.unit));

    const Values before = e.stored();
    // Example: row "Organic layer return time" on unit 1 gives key "1 parameters 31".
    const std::string key = e.shown + ' ' + b.container + ' ' + std::to_string(b.index);
    const QString typed = b.typed ? QString(b.typed) : QString::number(100 + 2 * row);
    Values expected{{key, typed.toDouble()}};
    // Selecting all first makes the typed keys replace the old text instead of adding to it.
    found.box->selectAll();
    QTest::keyClicks(found.box, typed);
    // BoxLeft returns true when the box's text was taken as a number and committed to the working
    // copy.
    EXPECT_TRUE(e.core->BoxLeft(found.box));
    if (b.balance) {
      // Land-use shares must still add up to 100 for Apply to write them.
      const auto other = std::find_if(rows.begin(), rows.end(), [&](const Binding& r) {
        return std::string(r.caption) == b.balance && std::string(r.page) == b.page;
      });
      ASSERT_NE(other, rows.end());
      const std::string otherKey = e.shown + ' ' + other->container + ' ' + std::to_string(other->index);
      // If Forest held 40 and is typed 41 while Moor held 30, Moor is typed 30 − (41 − 40) = 29.
      const double less = before.at(otherKey) - (typed.toDouble() - before.at(key));
      // Searched with the same page, sub-page and group as the row, only under the balancing
      // caption.
      const Found balance = Find(e, b, b.balance);
      ASSERT_TRUE(balance.box);
      balance.box->selectAll();
      QTest::keyClicks(balance.box, QString::number(less));
      EXPECT_TRUE(e.core->BoxLeft(balance.box));
      expected[otherKey] = less;
    }
    // Exactly one more message after Apply means its question was the only one, with no refusal or
    // second question.
    const std::size_t asked = Fakes().messages.shown.size();
    Fakes().messages.Answer(MsgAnswer::Yes);
    e.core->ApplyBtn->click();
    EXPECT_EQ(Fakes().messages.shown.size(), asked + 1) << "Apply asked once and nothing else was shown";
    // Compared over the whole snapshot, so a write to any other value or block fails the row.
    EXPECT_EQ(Changed(before, e.stored()), expected);
  }
  // No box of the editor is missing from the list.
  std::set<QLineEdit*> all;
  // Comparing box pointers proves that every box has a row and that no row found a widget outside
  // the core's boxes.
  for (const auto& [tag, box] : e.core->Boxes()) all.insert(box);
  EXPECT_EQ(visited, all);
}

// Opens the example in a shown main window, so that the editors are laid out.
std::unique_ptr<formstest::HookedMainWindow> ShownExample() {
  // Showing the window and processing events gives the widgets real geometry and visibility, which
  // RightOf and Find rely on.
  auto main = formstest::MainWithExample();
  main->show();
  QCoreApplication::processEvents();
  return main;
}

void ChooseInTree(QTreeWidget& tree, const QString& reach) {
  // A recursive exact match must find exactly one item, so the chosen block cannot be ambiguous.
  const auto items = tree.findItems(reach, Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(items.size(), 1);
  // Making the item current makes the editor show that block, whose key the test then passes as
  // `shown`.
  tree.setCurrentItem(items.front());
}

// Container names written into the Values keys; each must match the name the stored lambda uses
// for the same block member.
constexpr const char* P = "parameters";
constexpr const char* H = "hydrology";
constexpr const char* I = "initialValues";

TEST(ParEditBindings, LandscapeUnitEditor) {
  const std::vector<Binding> rows = {
      {"Processes", "PDC", "", "Organic layer PDC to SOC", "/ day", P, 0},
      {"Processes", "PDC", "", "Organic layer PDC to DIC", "/ day", P, 1},
      {"Processes", "PDC", "", "Organic layer PDC to DOC", "/ day", P, 2},
      {"Processes", "PDC", "", "Daily PDC input to organic layer", "kg / day", P, 12},
      {"Processes", "PDC", "", "Direct runoff PDC to DOC", "/ day", P, 44},
      {"Processes", "SOC", "", "Organic layer SOC to DOC", "/ day", P, 3},
      {"Processes", "SOC", "", "Organic layer SOC to DIC", "/ day", P, 4},
      {"Processes", "SOC", "", "Mineral layer SOC to DOC", "/ day", P, 7},
      {"Processes", "SOC", "", "Mineral layer SOC to DIC", "/ day", P, 8},
      {"Processes", "DOC", "", "Organic layer DOC to SOC", "/ day", P, 5},
      {"Processes", "DOC", "", "Organic layer DOC to DIC", "/ day", P, 6},
      {"Processes", "DOC", "", "Mineral layer DOC to SOC", "/ day", P, 9},
      {"Processes", "DOC", "", "Mineral layer DOC to DIC", "/ day", P, 10},
      {"Processes", "DIC", "", "Organic layer CO2 mass transfer velocity", "/ day", P, 11},
      {"Processes", "DIC", "", "Mineral layer CO2 mass transfer velocity", "/ day", P, 30},
      {"Processes", "Enzymatic latch", "", "Organic layer return time", "years", P, 31},
      {"Processes", "Enzymatic latch", "", "Organic layer enzymatic latch rate", "/ day", P, 32},
      {"Processes", "Enzymatic latch", "", "Organic layer critical SMD threshold", "mm", P, 33},
      {"Processes", "Enzymatic latch", "", "Mineral layer return time", "years", P, 34},
      {"Processes", "Enzymatic latch", "", "Mineral layer enzymatic latch rate", "/ day", P, 35},
      {"Processes", "Enzymatic latch", "", "Mineral layer critical SMD threshold", "mm", P, 36},
      {"Processes", "Sulphate", "", "Organic layer b1", "/ day", P, 37},
      {"Processes", "Sulphate", "", "Organic layer b2", "/ day", P, 38},
      {"Processes", "Sulphate", "", "Mineral layer b1", "/ day", P, 39},
      {"Processes", "Sulphate", "", "Mineral layer b2", "/ day", P, 40},
      {"Initial Values", "Direct runoff", "", "Flow", "m³/s", I, 0},
      {"Initial Values", "Direct runoff", "", "PDC", "kg/ha", I, 3},
      {"Initial Values", "Direct runoff", "", "DOC", "mg/l", I, 10},
      {"Initial Values", "Organic layer", "", "Flow", "m³/s", I, 1},
      {"Initial Values", "Organic layer", "", "SOC", "kg/ha", I, 4},
      {"Initial Values", "Organic layer", "", "DOC", "mg/l", I, 5},
      {"Initial Values", "Organic layer", "", "DIC", "mg/l", I, 6},
      {"Initial Values", "Mineral layer", "", "Flow", "m³/s", I, 2},
      {"Initial Values", "Mineral layer", "", "SOC", "kg/ha", I, 7},
      {"Initial Values", "Mineral layer", "", "DOC", "mg/l", I, 8},
      {"Initial Values", "Mineral layer", "", "DIC", "mg/l", I, 9},
      {"Initial Values", "Temperature", "", "Initial soil temperature", "°C", I, 11},
      {"Constants", "Volume", "Volume constants", "Organic layer retention volume", "m³", H, 3},
      {"Constants", "Volume", "Volume constants", "Mineral layer retention volume", "m³", H, 4},
      {"Constants", "Time", "Time constants", "Direct runoff residence time", "days", H, 0},
      {"Constants", "Time", "Time constants", "Organic layer residence time", "days", H, 1},
      {"Constants", "Time", "Time constants", "Mineral layer residence time", "days", H, 2},
      {"Constants", "DICmax", "", "Organic layer DICmax", "/ day", P, 28},
      {"Constants", "DICmax", "", "Mineral layer DICmax", "/ day", P, 29},
      {"Thresholds", "Soil Moisture Deficit", "Limiting factors", "Maximum soil moisture deficit", "mm", P, 16},
      {"Thresholds", "Soil Moisture Deficit", "Limiting factors", "Zero rate depth", "mm", P, 41},
      {"Thresholds", "Soil Moisture Deficit", "Limiting factors", "Max rate depth", "mm", P, 42},
      {"Thresholds", "Soil Moisture Deficit", "Limiting factors", "Max rate fraction at box max capacity", "", P, 43},
      {"Thresholds", "Sustainable Flows", "Limiting factors", "Minimum organic layer flow", "cumecs", P, 26},
      {"Thresholds", "Sustainable Flows", "Limiting factors", "Minimum mineral layer flow", "cumecs", P, 27},
      {"Sub-models", "Soil Temperature", "Snow pack effects", "Snow depth factor", "", P, 18},
      {"Sub-models", "Soil Temperature", "Summer / winter temperatures", "Difference between summer/winter maximums",
       "°C", P, 17},
      {"Sub-models", "Soil Temperature", "Summer / winter temperatures", "Thermal conductivity of soil", "", P, 24},
      {"Sub-models", "Soil Temperature", "Summer / winter temperatures", "Specific heat capacity due to freeze/thaw", "",
       P, 25},
      {"Sub-models", "Temperature Response", "COUP Model response function", "Response to a 10 °C soil temperature", "",
       P, 19},
      {"Sub-models", "Temperature Response", "COUP Model response function", "Base temperature for each process", "",
       P, 20},
      {"Sub-models", "Snow Pack", "Snow accumulation sub-model", "Initial depth (as water equivalent)", "mm", P, 21},
      {"Sub-models", "Snow Pack", "Snow accumulation sub-model", "Degree day factor for snowmelt", "mm/°C/day", P, 22},
      {"Sub-models", "Snow Pack", "Snow accumulation sub-model", "Water equivalent factor", "", P, 23},
      {"Fertiliser", "Addition", "", "Fertiliser addition start day", "julian day", P, 13},
      {"Fertiliser", "Addition", "", "Fertiliser addition period", "days", P, 14},
      {"Fertiliser", "Inputs", "", "Litterfall", "kg/ha/day", P, 15},
      {"Partitioning", "Organic layer", "", "Fast pool fraction", "ø", P, 45},
      {"Partitioning", "Organic layer", "", "Rate constant", "ø", P, 46},
      {"Partitioning", "Mineral layer", "", "Fast pool fraction", "ø", P, 47},
      {"Partitioning", "Mineral layer", "", "Rate constant", "ø", P, 48},
  };
  auto main = ShownExample();
  main->EditParCellClick();
  TCellParEditForm& editor = *main->cellParEditForm;
  // The middle unit is shown, so a write into either neighbouring unit shows up in Changed.
  ASSERT_TRUE(editor.SelectUnit(1));  // the middle one of three units
  CParSet& set = *main->workspace.parSet;
  // Collects the three containers of every unit, keyed by unit index, so a write into any unit can
  // be seen.
  Editor e{&editor, editor.PageControl1, &editor.Core(), "1", [&set] {
             Values values;
             for (std::size_t u = 0; u < set.cellPars.size(); ++u) {
               Add(values, std::to_string(u), P, set.cellPars[u].parameters);
               Add(values, std::to_string(u), H, set.cellPars[u].hydrology);
               Add(values, std::to_string(u), I, set.cellPars[u].initialValues);
             }
             return values;
           }};
  CheckBindings(e, rows);
}

TEST(ParEditBindings, ReachEditor) {
  const std::vector<Binding> rows = {
      {"Dimensions", "", "Dimensions", "Length", "metres", P, 0},
      {"Dimensions", "", "Dimensions", "Area", "km²", P, 6},
      {"Dimensions", "", "Dimensions", "Latitude", "degrees", P, 2},
      {"Dimensions", "", "Dimensions", "Longitude", "degrees", P, 3},
      {"Flow", "", "Velocity / flow information", "a (Wtop = a Qb)", "ø", P, 4},
      {"Flow", "", "Velocity / flow information", "b (Wtop = a Qb)", "ø", P, 5},
      {"Flow", "", "Velocity / flow information", "c (d = c Qf)", "ø", P, 20},
      {"Flow", "", "Velocity / flow information", "f (d = c Qf)", "ø", P, 21},
      {"Flow", "", "Velocity / flow information", "Width at sediment surface", "m", P, 1},
      {"Flow", "", "Velocity / flow information", "Manning's n", "ø", P, 22},
      {"Flow", "", "Velocity / flow information", "Slope", "m/m", P, 19},
      {"PDC", "", "", "Open water PDC settling velocity", "m/day", P, 7},
      {"PDC", "", "", "Open water PDC -> DOC", "/day", P, 11},
      {"PDC", "", "", "Litter fall rate", "kg/ha/day", P, 18},
      {"DOC", "", "", "DOC -> DIC self-shading factor", "mg/l", P, 8},
      {"DOC", "", "", "DOC -> DIC radiation multiplier", "kg m²/kW", P, 9},
      {"DOC", "", "", "Open water DOC -> DIC microbial", "/day", P, 10},
      {"DOC", "", "", "Open water DOC -> PDC", "/day", P, 12},
      {"DIC", "", "", "Open water DIC mass transfer rate", "m/day", P, 13},
      {"DIC", "", "", "DIC -> PDC (photosynthesis)", "/day", P, 14},
      {"Effluent / Abstractions", "", "Abstraction", "Flow", "m³/s", P, 15},
      {"Effluent / Abstractions", "", "Effluent", "Flow", "m³/s", P, 16},
      {"Effluent / Abstractions", "", "Effluent", "DOC concentration", "mg/l", P, 17},
  };
  auto main = ShownExample();
  main->EditParReachClick();
  TReachParEditForm& editor = *main->reachParEditForm;
  // The later assertion that STWCheck is checked makes sure the effluent boxes, which the last
  // rows need, are available.
  ChooseInTree(*editor.Chooser().tvStructure, "103");  // the outlet, its discharge switched on in the file
  ASSERT_TRUE(editor.STWCheck->isChecked());
  CParSet& set = *main->workspace.parSet;
  Editor e{&editor, editor.PageControl1, &editor.Core(), "103", [&set] {
             Values values;
             for (const auto& [id, reach] : set.reachPars) {
               Add(values, id, P, reach.parameters);
               // The switch is recorded as a value too, so Apply flipping it would also appear as
               // a change.
               values[id + " switch"] = reach.effluentSwitch;
             }
             return values;
           }};
  CheckBindings(e, rows);
}

TEST(ParEditBindings, InstreamEditor) {
  const std::vector<Binding> rows = {
      {"Parameters", "", "", "Minimum water temperature", "oC", P, 0},
      {"Parameters", "", "", "Water temperature lag factor", "", P, 1},
      {"Initial Values", "River dynamics", "", "Flow", "m³/s", I, 0},
      {"Initial Values", "River dynamics", "", "Water temperature", "oC", I, 4},
      {"Initial Values", "Open water carbon", "", "PDC concentration", "mg/l", I, 1},
      {"Initial Values", "Open water carbon", "", "DOC concentration", "mg/l", I, 2},
      {"Initial Values", "Open water carbon", "", "DIC concentration", "mg/l", I, 3},
  };
  auto main = ShownExample();
  main->EditParRiverClick();
  TRiverParEditForm& editor = *main->riverParEditForm;
  // Exactly two streams are expected, and the second is chosen.
  ASSERT_EQ(editor.cbStreamSelection->count(), 2);
  editor.cbStreamSelection->setCurrentIndex(1);  // the tributary
  const std::string shown = editor.cbStreamSelection->currentText().toStdString();
  // The editor's current stream must be the one named in the combo box, since that name is the key
  // of the block checked.
  ASSERT_EQ(editor.currentStream.id, shown);
  CParSet& set = *main->workspace.parSet;
  const CStructure& network = *main->workspace.systemStructure;
  // Gathers every stream's own river parameters and, under "set", the parameter set's river
  // parameters, so a write into either place appears as a change.
  Editor e{&editor, editor.PageControl1, &editor.Core(), shown, [&set, &network] {
             Values values;
             for (const auto& [id, stream] : network.streams) {
               Add(values, id, P, stream.riverPar.parameters);
               Add(values, id, I, stream.riverPar.initialValues);
             }
             Add(values, "set", P, set.riverPar.parameters);
             Add(values, "set", I, set.riverPar.initialValues);
             return values;
           }};
  CheckBindings(e, rows);
}

TEST(ParEditBindings, SubCatchmentEditor) {
  // Container names used only by this editor; the stored lambda captures them so its keys match
  // the rows.
  const char* L = "landscapePercent";
  const char* D = "deposition";
  // The land-use rows balance in a ring, Forest against Moor, Moor against Arable and Arable
  // against Forest. Each Apply therefore changes exactly two shares and keeps their total.
  const std::vector<Binding> rows = {
      {"Area", "", "Phyisical attributes", "Area (km²)", "", P, 5},
      {"Area", "", "Phyisical attributes", "Base Flow Index", "", P, 0, "0.25"},
      {"Direct runoff", "", "Saturation excess control", "Threshold soil zone flow", "", P, 1},
      {"Direct runoff", "", "Infiltration excess controls", "Rainfall excess proportion", "", P, 6},
      {"Direct runoff", "", "Infiltration excess controls", "Maximum infiltration rate", "(mm/day)", P, 7},
      {"Constants", "", "Phyisical attributes", "CO2 (DIC) saturation concentration", "", P, 2},
      {"Constants", "", "Phyisical attributes", "Atmospheric partial pressure of CO2", "", P, 3},
      {"Constants", "", "Phyisical attributes", "Henry's law constant for CO2", "", P, 4},
      {"Deposition", "", "Atmospheric deposition loads", "Dry", "kg/ha/yr", D, 0},
      {"Deposition", "", "Atmospheric deposition loads", "Wet", "kg/ha/yr", D, 1},
      // The land-use boxes are captioned with the units' short names.
      {"Land use groups", "", "Land Use %", "Forest", "%", L, 0, "41", "Moor"},
      {"Land use groups", "", "Land Use %", "Moor", "%", L, 1, "12", "Arable"},
      {"Land use groups", "", "Land Use %", "Arable", "%", L, 2, "13", "Forest"},
  };
  auto main = ShownExample();
  main->EditParSubClick();
  TSubParEditForm& editor = *main->subParEditForm;
  // Choosing 202 shows that sub-catchment, whose id is the block key expected in every row.
  ChooseInTree(*editor.Chooser().tvStructure, "202");  // on the second stream of the walk
  CParSet& set = *main->workspace.parSet;
  // Collects parameters, land-use shares and deposition of every sub-catchment, keyed by id.
  Editor e{&editor, editor.PageControl1, &editor.Core(), "202", [&set, L, D] {
             Values values;
             for (const auto& [id, sub] : set.subPars) {
               Add(values, id, P, sub.parameters);
               Add(values, id, L, sub.landscapePercent);
               Add(values, id, D, sub.deposition);
             }
             return values;
           }};
  CheckBindings(e, rows);
}

}  // namespace
