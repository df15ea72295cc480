// The structure file (.ssf): the whole river network as labelled lines.
// The reader takes each labelled line's value after as many characters as its
// label has (the label text itself is not compared) and skips the rule and
// empty lines unread.
#include <cmath>
#include <cstring>
#include <istream>
#include <limits>
#include <ostream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "CStructure.h"
#include "IdText.h"
#include "TextFile.h"

namespace {

namespace label {
constexpr const char* kSystemName = "System name: ";
constexpr const char* kStreamCount = "Stream count: ";
constexpr const char* kStreamId = "STREAM ID: ";
constexpr const char* kName = "Name: ";
constexpr const char* kOrder = "Order: ";
constexpr const char* kInitialValues = "Initial values: ";
constexpr const char* kParameters = "Parameters: ";
constexpr const char* kReachCount = "Reach count: ";
constexpr const char* kLakeCount = "Lake count: ";
constexpr const char* kReachId = "Reach ID: ";
constexpr const char* kUpLatitude = "Upstream boundary latitude: ";
constexpr const char* kUpLongitude = "Upstream boundary longitude: ";
constexpr const char* kDownLatitude = "Downstream boundary latitude: ";
constexpr const char* kDownLongitude = "Downstream boundary longitude: ";
constexpr const char* kInputs = "Inputs: ";
}  // namespace label

constexpr const char* kStreamRule = "======================";  // 22
constexpr const char* kReachRule = "-------------------";      // 19

// The value of a labelled line, or nothing when the line is shorter than the label.
bool StripLabel(const std::string& line, std::string_view lbl, std::string& value) {
  if (line.size() < lbl.size()) return false;
  value = line.substr(lbl.size());
  return true;
}

// Labelled lines with the line number at hand, so a failure says where.
class LineInput {
 public:
  LineInput(std::istream& in, std::string source) : in_(in), source_(std::move(source)) {}

  void Skip() {
    std::string line;
    Next(line);
  }

  // A line past the end is not counted, so the end of file is reported at
  // the first missing line.
  bool Next(std::string& line) {
    if (!textio::GetLine(in_, line)) {
      line.clear();
      return false;
    }
    ++line_;
    return true;
  }

  // An id: blanks around it, which the writer never writes, are no part of it.
  std::string Id(const char* lbl) { return std::string(textio::TrimId(Value(lbl))); }

  std::string Value(const char* lbl) {
    std::string line;
    if (!Next(line)) FailAt(line_ + 1, std::string("unexpected end of file (expected \"") + lbl + "\")");
    std::string value;
    if (!StripLabel(line, lbl, value)) Fail(std::string("line shorter than its label \"") + lbl + "\"");
    return value;
  }

  [[noreturn]] void Fail(const std::string& what) const { FailAt(line_, what); }
  [[noreturn]] void FailAt(int line, const std::string& what) const { throw textio::FileError(source_, line, what); }
  int lineNumber() const { return line_; }

  // A reach id met a second time in this read fails at its line.
  void NoteReachId(const std::string& id) {
    auto [it, added] = reachIdLines_.emplace(id, line_);
    if (!added)
      Fail("reach id " + textio::Quote(id) + " appears twice (first on line " + std::to_string(it->second) + ")");
  }

 private:
  std::istream& in_;
  std::string source_;
  int line_ = 0;
  std::map<std::string, int> reachIdLines_;
};

std::istringstream NumberStream(const std::string& text) {
  std::istringstream s(text);
  textio::Classic(s);
  return s;
}

// Stream extraction of a count: leading blanks skipped, reading stops at the
// first character that cannot continue the number. A count that is missing,
// negative or beyond int is refused, so it never drives a runaway loop.
bool ExtractCount(const std::string& text, long long max, long long& value) {
  std::istringstream s = NumberStream(text);
  long long v = 0;
  if (!(s >> v) || v < 0 || v > max) return false;
  value = v;
  return true;
}

// An order that is not a number, or a number outside 0 to 65535, is refused:
// either would silently become another order.
void ExtractOrder(LineInput& input, const std::string& text, std::uint16_t& order) {
  std::istringstream s = NumberStream(text);
  long long v = 0;
  // Not a number: the extraction fails with 0; beyond long long it fails
  // holding the limit, which the range test below refuses.
  if (!(s >> v) && v == 0) input.Fail("the order " + textio::Quote(textio::Trim(text)) + " is not a number");
  if (v < 0 || v > std::numeric_limits<std::uint16_t>::max())
    input.Fail("the order " + textio::Quote(textio::Trim(text)) + " is outside 0 to 65535");
  order = static_cast<std::uint16_t>(v);
}

// Reading stops at the first word that is not a number, silently; a word
// that is NaN, an infinity or beyond range would drop a value the user
// wrote, so it is refused instead.
void RefuseNonFinite(LineInput& input, const std::string& text, bool forFloat) {
  for (std::string_view word : textio::Words(text)) {
    double v = 0.0;
    if (textio::ParseDouble(word, v) && !(forFloat && std::fabs(v) > std::numeric_limits<float>::max())) continue;
    if (textio::IsNonFiniteNumber(word, forFloat))
      input.Fail("the value " + textio::Quote(word) + " is not a finite number");
    return;
  }
}

void ExtractCoordinate(LineInput& input, const std::string& text, float& coordinate) {
  RefuseNonFinite(input, text, true);
  std::istringstream s = NumberStream(text);
  float v = 0.0f;
  if (s >> v) coordinate = v;
}

// Numbers one after another until one cannot be read; the k-th goes to index k.
void ExtractValues(LineInput& input, const std::string& text, CParContainer& container) {
  RefuseNonFinite(input, text, false);
  std::istringstream s = NumberStream(text);
  double v = 0.0;
  for (std::size_t k = 0; s >> v; ++k) {
    if (k >= container.Size()) input.Fail("more values than the line holds parameters");
    container.Value(k) = v;
  }
}

void ReadReach(LineInput& input, CReach& reach) {
  input.Skip();
  reach.id = input.Id(label::kReachId);
  // A reach without an id loads, and the run then refuses another reach.
  if (reach.id.empty()) input.Fail("the reach id is blank");
  input.NoteReachId(reach.id);
  input.Skip();
  reach.name = input.Value(label::kName);
  ExtractCoordinate(input, input.Value(label::kUpLatitude), reach.upstreamLatitude);
  ExtractCoordinate(input, input.Value(label::kUpLongitude), reach.upstreamLongitude);
  ExtractCoordinate(input, input.Value(label::kDownLatitude), reach.downstreamLatitude);
  ExtractCoordinate(input, input.Value(label::kDownLongitude), reach.downstreamLongitude);
  const std::string inputs = input.Value(label::kInputs);
  for (std::string_view word : textio::IdWords(inputs)) reach.AddInput(std::string(word));
  // Its own water would flow back into it.
  if (reach.HasInput(reach.id)) input.Fail("reach " + textio::Quote(reach.id) + " lists itself as its input");
}

void ReadStream(LineInput& input, CStream& stream, int* idLine = nullptr) {
  input.Skip();
  input.Skip();
  stream.id = input.Id(label::kStreamId);
  if (idLine) *idLine = input.lineNumber();
  input.Skip();
  stream.name = input.Value(label::kName);
  ExtractOrder(input, input.Value(label::kOrder), stream.order);
  ExtractValues(input, input.Value(label::kInitialValues), stream.riverPar.initialValues);
  ExtractValues(input, input.Value(label::kParameters), stream.riverPar.parameters);
  long long count = 0;
  if (!ExtractCount(input.Value(label::kReachCount), std::numeric_limits<int>::max(), count))
    input.Fail("the reach count is not a whole number of 0 or more");
  stream.reachCountRead = static_cast<int>(count);
  if (!ExtractCount(input.Value(label::kLakeCount), std::numeric_limits<int>::max(), count))
    input.Fail("the lake count is not a whole number of 0 or more");
  stream.lakeCount = static_cast<int>(count);
  // No reserve from the count: a count beyond the blocks present ends at the
  // end of the file, not in a huge allocation.
  stream.reaches.clear();
  for (int r = 0; r < stream.reachCountRead; ++r) {
    CReach reach;
    ReadReach(input, reach);
    stream.reaches.push_back(std::move(reach));
  }
}

bool StartsWith(const std::string& line, std::string_view text) { return line.compare(0, text.size(), text) == 0; }

// What follows the counted streams must be blank: a stream block beyond the
// count would be dropped without a word (a count of 1 lost the main river
// and the outlet), and so would anything else. A stream is named at its id.
void RefuseTextAfterTheStreams(LineInput& input, unsigned counted) {
  const std::string count = "the stream count (" + std::to_string(counted) + ")";
  std::string line;
  do {
    if (!input.Next(line)) return;
  } while (textio::Trim(line).empty());
  if (StartsWith(line, kStreamRule)) {
    const int ruleLine = input.lineNumber();
    if (!input.Next(line) || !StartsWith(line, label::kStreamId))
      input.FailAt(ruleLine, "text after the last stream of " + count);
  }
  if (StartsWith(line, label::kStreamId))
    input.Fail("stream " + textio::Quote(line.substr(std::strlen(label::kStreamId))) + " is beyond " + count);
  input.Fail("text after the last stream of " + count);
}

void ReadNetwork(LineInput& input, CStructure& network) {
  network.systemName = input.Value(label::kSystemName);
  long long count = 0;
  if (!ExtractCount(input.Value(label::kStreamCount), std::numeric_limits<unsigned>::max(), count))
    input.Fail("the stream count is not a whole number of 0 or more");
  network.streamCountRead = static_cast<unsigned>(count);
  for (unsigned s = 0; s < network.streamCountRead; ++s) {
    CStream stream;
    int idLine = 0;
    ReadStream(input, stream, &idLine);
    if (!network.AddStream(stream)) input.FailAt(idLine, "stream id " + textio::Quote(stream.id) + " appears twice");
  }
  RefuseTextAfterTheStreams(input, network.streamCountRead);
}

std::string Number(double value) { return textio::Format("%g", value); }

}  // namespace

std::string ReadLabelledValue(std::istream& in, const std::string& lbl) {
  std::string line;
  if (!textio::GetLine(in, line)) line.clear();
  std::string value;
  if (!StripLabel(line, lbl, value)) throw std::out_of_range("line shorter than its label \"" + lbl + "\"");
  return value;
}

void CReach::Read(std::istream& in) {
  LineInput input(in, "structure file");
  ReadReach(input, *this);
}

void CStream::Read(std::istream& in) {
  LineInput input(in, "structure file");
  ReadStream(input, *this);
}

void CStructure::Read(std::istream& in, const std::string& source) {
  LineInput input(in, source);
  ReadNetwork(input, *this);
}

std::istream& operator>>(std::istream& in, CReach& reach) {
  reach.Read(in);
  return in;
}

std::istream& operator>>(std::istream& in, CStream& stream) {
  stream.Read(in);
  return in;
}

std::istream& operator>>(std::istream& in, CStructure& network) {
  network.Read(in);
  return in;
}

bool CStructure::ReadFile(const std::string& path, std::string* error) {
  try {
    textio::TextInput in = textio::OpenFile(path);
    CStructure fresh;
    fresh.Read(in, path);
    *this = std::move(fresh);
    return true;
  } catch (const std::exception&) {
    if (error) *error = textio::DescribeReadFailure(path);
    return false;
  }
}

std::ostream& operator<<(std::ostream& out, const CReach& reach) {
  textio::PutLine(out, label::kReachId + reach.id);
  textio::PutLine(out, kReachRule);
  textio::PutLine(out, label::kName + reach.name);
  textio::PutLine(out, label::kUpLatitude + Number(reach.upstreamLatitude));
  textio::PutLine(out, label::kUpLongitude + Number(reach.upstreamLongitude));
  textio::PutLine(out, label::kDownLatitude + Number(reach.downstreamLatitude));
  textio::PutLine(out, label::kDownLongitude + Number(reach.downstreamLongitude));
  std::string inputs = label::kInputs;
  for (const std::string& id : reach.inputs) inputs += id + " ";
  textio::PutLine(out, inputs);
  return out;
}

std::ostream& operator<<(std::ostream& out, const CStream& stream) {
  textio::PutLine(out, kStreamRule);
  textio::PutLine(out, label::kStreamId + stream.id);
  textio::PutLine(out, kStreamRule);
  textio::PutLine(out, label::kName + stream.name);
  textio::PutLine(out, label::kOrder + std::to_string(stream.order));
  std::string values = label::kInitialValues;
  for (const CPar& par : stream.riverPar.initialValues.pars) values += Number(par.currentValue) + " ";
  textio::PutLine(out, values);
  values = label::kParameters;
  for (const CPar& par : stream.riverPar.parameters.pars) values += Number(par.currentValue) + " ";
  textio::PutLine(out, values);
  textio::PutLine(out, label::kReachCount + std::to_string(stream.reaches.size()));
  textio::PutLine(out, label::kLakeCount + std::to_string(stream.lakeCount));
  textio::PutLine(out, "");
  for (const CReach& reach : stream.reaches) {
    out << reach;
    textio::PutLine(out, "");
  }
  return out;
}

std::ostream& operator<<(std::ostream& out, const CStructure& network) {
  textio::PutLine(out, label::kSystemName + network.systemName);
  textio::PutLine(out, label::kStreamCount + std::to_string(network.streams.size()));
  textio::PutLine(out, "");
  // Ascending stream order, equal orders as added; the walk state is not used.
  for (const auto& entry : network.streamOrder) out << network.GetStream(entry.second);
  return out;
}

namespace {

// The texts of the network, each checked as the file would hold it. An
// input is read back from a list split at blanks: one that holds a blank
// or tab would come back as other ids.
textio::TextsToWrite TextsOf(const CStructure& network) {
  textio::TextsToWrite texts;
  texts.Add(network.systemName, "the system name");
  for (const auto& [streamId, stream] : network.streams) {
    texts.Add(stream.id, "the stream id");
    texts.Add(stream.name, "the name of stream " + stream.id);
    for (const CReach& reach : stream.reaches) {
      texts.Add(reach.id, "the reach id");
      texts.Add(reach.name, "the name of reach " + reach.id);
      for (const std::string& input : reach.inputs) {
        texts.Add(input, "an input of reach " + reach.id);
        const std::vector<std::string_view> read = textio::IdWords(input);
        if (read.size() != 1 || read.front() != input)
          texts.Refuse("the input " + textio::Quote(input) + " of reach " + reach.id +
                       " would be read back as other ids: a list of inputs is split at blanks and tabs");
      }
    }
  }
  return texts;
}

}  // namespace

bool CStructure::WriteFile(const std::string& path, std::string* error) const {
  if (!TextsOf(*this).Writable(path, error)) return false;
  return textio::ReplaceFile(
      path, [this](std::ostream& out) { out << *this; }, error);
}
