// The XML parameter file of a whole parameter set: writer and reader.
#include <cfloat>
#include <cmath>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "CParSet.h"
#include "CStructure.h"
#include "ParXml.h"
#include "TextFile.h"

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace {

// The time steps travel as a parameter record of their own.
CPar TimeStepsPar(int timeSteps) {
  // The count travels as a double with the registration bounds; the reader truncates it back to
  // int.
  return CPar(parxml::kTimeStepsName, static_cast<double>(timeSteps), DBL_MIN, DBL_MAX);
}

XMLElement& AppendNamed(XMLElement& parent, const char* element, const char* name) {
  XMLElement& e = parxml::AppendElement(parent, element);
  e.SetAttribute(parxml::kAttrName, name);
  return e;
}

// The indexer attribute, when given, comes between the name and the count.
XMLElement& AppendGroup(XMLElement& parent, const char* name, unsigned count, const char* indexer = nullptr) {
  XMLElement& group = AppendNamed(parent, parxml::kGroup, name);
  if (indexer != nullptr) group.SetAttribute(parxml::kAttrIndexer, indexer);
  group.SetAttribute(parxml::kAttrCount, count);
  return group;
}

void AppendIndex(XMLElement& indexer, const std::string& text) {
  parxml::AppendElement(indexer, parxml::kIndex).SetText(text.c_str());
}

// A missing name becomes empty, so a set with fewer names than blocks still writes one entry per
// block.
std::string NameAt(const std::vector<std::string>& names, std::size_t i) {
  return i < names.size() ? names[i] : std::string();
}

// A reach that goes into the file: one with both blocks in the set.
struct ReachToWrite {
  const CReachPar* reach;
  const CSubPar* sub;
};

// Reaches go in ascending walk order. A network reach lacking either block in the set is left out
// of the file, and set blocks whose id is not in the network are never written. The pointers stay
// valid only while the set's maps are unchanged.
std::vector<ReachToWrite> ReachesToWrite(const CParSet& set, const CStructure& network) {
  std::vector<ReachToWrite> written;
  for (const std::string& id : network.OrderedReachIds(CStructure::kAscending)) {
    auto reach = set.reachPars.find(id);
    auto sub = set.subPars.find(id);
    if (reach != set.reachPars.end() && sub != set.subPars.end()) written.push_back({&reach->second, &sub->second});
  }
  return written;
}

// The texts of the file, each checked as the reader would take it back.
// Line ends in attributes and texts are XML's own: an LF comes back as
// written.
textio::TextsToWrite TextsOf(const CParSet& set, const std::vector<ReachToWrite>& reaches,
                             const std::vector<CStream>& streams) {
  textio::TextsToWrite texts(true);
  texts.Add(set.description, "the description");
  // Every block is checked, with the same empty fallback the writer uses for a missing name.
  for (std::size_t i = 0; i < set.cellPars.size(); ++i)
    texts.Add(NameAt(set.landscapeLongNames, i), "the long name of landscape unit " + std::to_string(i + 1));
  for (const CStream& stream : streams) texts.Add(stream.name, "the name of stream " + stream.id);
  for (const ReachToWrite& r : reaches) texts.Add(r.reach->name, "the reach name");
  return texts;
}

// The group that follows `previous`, checked by element and name.
const XMLElement& NextGroup(const XMLElement& previous, const char* name) {
  const XMLElement& group = parxml::NextElement(previous, parxml::kGroup);
  parxml::ExpectAttribute(group, parxml::kAttrName, name);
  return group;
}

// A group's count, which must equal the containers it holds.
long CheckedCount(const XMLElement& group) {
  long count = parxml::LongAttribute(group, parxml::kAttrCount);
  // The loops that follow step through containers without null checks, so the count must match: a
  // count of 3 over two containers, or any negative count, fails here.
  long containers = parxml::CountChildren(group, parxml::kContainer);
  if (count != containers)
    parxml::Fail(group, "group " + textio::Quote(parxml::Attribute(group, parxml::kAttrName)) + " has count " +
                            std::to_string(count) + " but holds " + std::to_string(containers) + " containers");
  return count;
}

// Fills the set and the fresh network from the document, throwing parxml::XmlError at the first
// problem; the caller applies both only when this returns.
void ReadDocument(const XMLDocument& doc, CParSet& set, CStructure& network) {
  const XMLElement* root = doc.RootElement();
  if (root == nullptr) throw parxml::XmlError(0, "the document has no element");
  parxml::ExpectName(*root, parxml::kParameterSet);
  set.description = parxml::Attribute(*root, parxml::kAttrDescription);

  // The built network takes the description as its name and is flagged changed and generated.
  network.systemName = set.description;
  network.generated = true;
  network.changed = true;
  CStream stream;

  const XMLElement& top = parxml::Child(*root, parxml::kContainer);
  const XMLElement& systemGroup = parxml::Child(top, parxml::kGroup);
  parxml::ExpectAttribute(systemGroup, parxml::kAttrName, parxml::kSystemName);
  const XMLElement& systemContainer = parxml::Child(systemGroup, parxml::kContainer);

  const XMLElement& timeStepsRecord = parxml::Child(systemContainer, parxml::kParameter);
  // ReadXml takes the record's four values; the name stays kTimeStepsName whatever the record
  // names.
  CPar timeSteps = TimeStepsPar(set.timeSteps);
  timeSteps.ReadXml(timeStepsRecord);
  // Truncated toward zero; a value no int can hold is refused.
  if (!(timeSteps.currentValue > -2147483649.0 && timeSteps.currentValue < 2147483648.0))
    parxml::Fail(timeStepsRecord, "the number of time steps is out of range");
  // Example: 2.9 becomes 2 and -0.5 becomes 0. A NaN fails both comparisons above and is refused.
  set.timeSteps = static_cast<int>(timeSteps.currentValue);
  // The start date must be the next parameter element after the time-steps record.
  set.ReadStartDateXml(parxml::NextElement(timeStepsRecord, parxml::kParameter));

  const XMLElement& unitGroup = NextGroup(systemGroup, parxml::kLandscapeUnitsName);
  set.landscapeUnitCount = static_cast<int>(CheckedCount(unitGroup));
  // Blocks and both name lists are resized to the checked count, so the loop below indexes all
  // three in range.
  set.ResetLandscapeUnits();
  set.landscapeLongNames.resize(set.cellPars.size());
  set.landscapeShortNames.resize(set.cellPars.size());
  const XMLElement* container = unitGroup.FirstChildElement(parxml::kContainer);
  for (std::size_t i = 0; i < set.cellPars.size(); ++i, container = container->NextSiblingElement(parxml::kContainer)) {
    // The file keeps only one name per unit, so the long and short names both take it.
    set.landscapeLongNames[i] = set.landscapeShortNames[i] = parxml::Attribute(*container, parxml::kAttrName);
    set.cellPars[i].ReadXml(*container);
  }

  const XMLElement& reachGroup = NextGroup(unitGroup, parxml::kReachesName);
  // The count includes containers whose names repeat, so it can exceed the number of map entries.
  set.reachCount = static_cast<int>(CheckedCount(reachGroup));
  container = reachGroup.FirstChildElement(parxml::kContainer);
  for (int r = 0; r < set.reachCount; ++r, container = container->NextSiblingElement(parxml::kContainer)) {
    std::string id = parxml::Attribute(*container, parxml::kAttrName);
    CReachPar reach;
    reach.name = id;
    // The reach block reads its own records and returns the element where the sub-catchment
    // records start.
    const XMLElement* subRecords = reach.ReadXml(*container);
    CSubPar sub(set.landscapeUnitCount);
    sub.ReadXml(subRecords);
    // A repeated name keeps the blocks of its first container.
    set.reachPars.emplace(id, reach);
    set.subPars.emplace(id, sub);
    // Every container, repeated name or not, appends a chained reach to the single stream, with
    // latitude and longitude narrowed to float.
    stream.AppendChainedReach(id, id, static_cast<float>(reach.parameters.GetValue(CReachPar::Param::Latitude)),
                              static_cast<float>(reach.parameters.GetValue(CReachPar::Param::Longitude)));
  }

  // The one stream is named and identified by the description, as is the network.
  stream.id = stream.name = set.description;
  network.AddStream(stream);
  // The stream group must follow the reaches, and it is read only after the stream has been added.
  network.ReadXml(NextGroup(reachGroup, parxml::kStreamName));
  // riverPar comes from the first stream of the network after the stream group has been read.
  set.riverPar = network.streams.begin()->second.riverPar;
}

// The three file-access errors share one message; any other parse error is named by tinyxml2.
std::string LoadError(const XMLDocument& doc) {
  switch (doc.ErrorID()) {
    case tinyxml2::XML_ERROR_FILE_NOT_FOUND:
    case tinyxml2::XML_ERROR_FILE_COULD_NOT_BE_OPENED:
    case tinyxml2::XML_ERROR_FILE_READ_ERROR:
      return "cannot open the file";
    case tinyxml2::XML_ERROR_EMPTY_DOCUMENT:
      return "the file holds no XML document";
    default:
      return std::string("not a well-formed XML document (") + doc.ErrorName() + ")";
  }
}

}  // namespace

void CParSet::WriteStartDateXml(XMLElement& parent) const {
  // Sets the global date print format, which stays in force after the call, so the record is
  // always day/month/year.
  dateCl::Date::SetPrintFormat(dateCl::kFormatDayMonthYear);
  XMLElement& record = AppendNamed(parent, parxml::kParameter, parxml::kStartDateName);
  record.SetAttribute(parxml::kAttrType, parxml::kDateType);
  parxml::AppendElement(record, parxml::kCurrentValue).SetText(startDate.Format().c_str());
}

void CParSet::ReadStartDateXml(const XMLElement& record) {
  const XMLElement& value = parxml::Child(record, parxml::kCurrentValue);
  std::istringstream in(parxml::Text(value));
  textio::Classic(in);
  // Any single non-blank character separates the fields: 03-04-2001 reads as day 3, month 4, year
  // 2001. Text after the year is not checked.
  int day = 0, month = 0, year = 0;
  char separator1 = 0, separator2 = 0;
  if (!(in >> day >> separator1 >> month >> separator2 >> year))
    parxml::Fail(value, "the start date " + textio::Quote(parxml::Text(value)) + " is not day/month/year");
  // The year is checked before the date is built, so an out-of-range year gets its own message.
  if (!dateCl::IsFileYear(year)) parxml::Fail(value, "the start date: year out of range");
  try {
    // The Date constructor takes the month first.
    startDate = dateCl::Date(month, day, year);
  } catch (const std::invalid_argument& e) {
    parxml::Fail(value, "the start date " + textio::Quote(parxml::Text(value)) + " is not a date (" + e.what() + ")");
  }
}

bool CParSet::WriteXml(const std::string& path, const CStructure& network, std::string* error) const {
  auto fail = [&](const std::string& why) {
    if (error) *error = textio::FileError(path, 0, why).what();
    return false;
  };
  // The reader needs a stream container and one land-phase block per unit.
  if (network.streams.empty()) return fail("the river network has no stream");
  // Blocks are indexed by unit number below, so a negative count or a block count that differs
  // from it is refused before anything is written.
  if (landscapeUnitCount < 0 || cellPars.size() != static_cast<std::size_t>(landscapeUnitCount))
    return fail("the set holds " + std::to_string(cellPars.size()) + " landscape-unit blocks for " +
                std::to_string(landscapeUnitCount) + " landscape units");
  const unsigned units = static_cast<unsigned>(landscapeUnitCount);
  const std::vector<ReachToWrite> reaches = ReachesToWrite(*this, network);
  const std::vector<CStream> streams = network.OrderedStreams(CStructure::kAscending);
  // Every text is checked before the document is built; Writable fills *error itself.
  if (!TextsOf(*this, reaches, streams).Writable(path, error)) return false;

  XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  XMLElement* root = doc.NewElement(parxml::kParameterSet);
  root->SetAttribute(parxml::kAttrModel, parxml::kModelName);
  root->SetAttribute(parxml::kAttrVersion, kVersionText);
  root->SetAttribute(parxml::kAttrDescription, description.c_str());
  doc.InsertFirstChild(root);

  XMLElement& indexers = parxml::AppendElement(*root, parxml::kIndexers);
  indexers.SetAttribute(parxml::kAttrCount, parxml::kIndexerCount);
  XMLElement& unitIndexer = AppendNamed(indexers, parxml::kIndexer, parxml::kLandscapeUnitsName);
  unitIndexer.SetAttribute(parxml::kAttrCount, units);
  for (unsigned i = 0; i < units; ++i) AppendIndex(unitIndexer, NameAt(landscapeLongNames, i));
  XMLElement& streamIndexer = AppendNamed(indexers, parxml::kIndexer, parxml::kStreamName);
  streamIndexer.SetAttribute(parxml::kAttrCount, static_cast<unsigned>(streams.size()));
  for (const CStream& stream : streams) AppendIndex(streamIndexer, stream.name);
  // The reach count is that of the containers written, so the file reads back.
  XMLElement& reachIndexer = AppendNamed(indexers, parxml::kIndexer, parxml::kReachesName);
  // Only the reaches that are actually written are counted, matching the reach group's containers.
  reachIndexer.SetAttribute(parxml::kAttrCount, static_cast<int>(reaches.size()));
  for (const ReachToWrite& r : reaches) AppendIndex(reachIndexer, r.reach->name);

  XMLElement& top = AppendNamed(*root, parxml::kContainer, parxml::kTopContainerName);
  top.SetAttribute(parxml::kAttrCount, parxml::kTopGroupCount);

  XMLElement& systemGroup = AppendGroup(top, parxml::kSystemName, parxml::kSystemGroupCount);
  XMLElement& systemContainer = AppendNamed(systemGroup, parxml::kContainer, parxml::kSystemName);
  systemContainer.SetAttribute(parxml::kAttrCount, parxml::kSystemContainerCount);
  TimeStepsPar(timeSteps).WriteXml(systemContainer);
  WriteStartDateXml(systemContainer);

  XMLElement& unitGroup = AppendGroup(top, parxml::kLandscapeUnitsName, units, parxml::kLandscapeUnitsName);
  for (unsigned i = 0; i < units; ++i) {
    const CCellPar& cell = cellPars[i];
    XMLElement& container = AppendNamed(unitGroup, parxml::kContainer, NameAt(landscapeLongNames, i).c_str());
    // A container's count is the total of the unit's initial values, parameters and hydrology
    // values.
    container.SetAttribute(parxml::kAttrCount, static_cast<unsigned>(cell.initialValues.Size() +
                                                                     cell.parameters.Size() + cell.hydrology.Size()));
    cell.WriteXml(container);
  }

  XMLElement& reachGroup =
      AppendGroup(top, parxml::kReachesName, static_cast<unsigned>(reaches.size()), parxml::kReachesName);
  for (const ReachToWrite& r : reaches) {
    XMLElement& container = AppendNamed(reachGroup, parxml::kContainer, r.reach->name.c_str());
    container.SetAttribute(parxml::kAttrCount, static_cast<int>(r.reach->parameters.Size() +
                                                                r.sub->parameters.Size() + r.sub->deposition.Size()));
    r.reach->WriteXml(container);
    r.sub->WriteXml(container, landscapeLongNames);
  }

  // The stream group counts every stream of the network, and network.WriteXml fills it.
  XMLElement& streamGroup = AppendGroup(top, parxml::kStreamName, static_cast<unsigned>(network.streams.size()),
                                        parxml::kStreamName);
  network.WriteXml(streamGroup);

  // Printed to memory and written here, so that a failed write is noticed
  // and leaves the old file as it was.
  tinyxml2::XMLPrinter printer(nullptr, false);
  doc.Print(&printer);
  // CStrSize counts the terminating NUL, hence the minus one.
  return textio::ReplaceFile(path, std::string_view(printer.CStr(), printer.CStrSize() - 1), error);
}

bool CParSet::ReadXml(const std::string& path, std::shared_ptr<CStructure>& network, std::string* error) {
  // Opening a pipe would block, and a folder opens on some systems.
  const std::string notAFile = textio::NotARegularFile(path);
  // A path that is not a regular file is refused before any open; the text names the reason.
  if (!notAFile.empty()) {
    if (error) *error = textio::FileError(path, 0, notAFile).what();
    return false;
  }
  try {
    // Read as the text files are, so that a Ctrl-Z ending the file is left
    // out and UTF-16 text is named as such; XML takes any line end.
    textio::TextInput in = textio::OpenRead(path);
    if (!in.is_open()) throw textio::FileError(path, 0, "cannot open the file");
    if (in.utf16()) throw textio::FileError(path, 0, in.refusal());
    // The whole file is read into memory, so the parser sees one buffer.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw textio::FileError(path, 0, "cannot read the file");
    textio::CheckControlCharacters(path, text);
    // References are left as written and decoded as each value is read
    // (parxml::Text, parxml::Attribute), where one to NUL is seen.
    XMLDocument doc(false, tinyxml2::PRESERVE_WHITESPACE);
    // Parse errors carry tinyxml2's line number in the message.
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
      if (error) *error = textio::FileError(path, doc.ErrorLineNum(), LoadError(doc)).what();
      return false;
    }
    // Reading into a copy keeps the fields the reader does not set (file name, change log, changed
    // flag) at their current values, and a throw midway leaves this set untouched.
    CParSet read(*this);
    auto built = std::make_shared<CStructure>();
    ReadDocument(doc, read, *built);
    *this = std::move(read);
    network = std::move(built);
    return true;
  } catch (const parxml::XmlError& e) {
    // XML errors keep their own line in the message.
    if (error) *error = textio::FileError(path, e.line(), e.what()).what();
  } catch (const std::exception&) {
    // Any other exception gets a generic read-failure message with no line.
    if (error) *error = textio::DescribeReadFailure(path);
  }
  return false;
}
