/*
 * Reads an airport file line by line into AptData, reporting what it cannot use. ReadAptDat checks
 * the file and its two header lines, then takes lines from a LineReader, gets each one's leading
 * code from RowCode and hands coded lines to an AptParser. The parser depends on the order of the
 * file: a header row opens an airport, the rows after it fill it, and the next header or row 99
 * closes it. Runways, stands, taxi nodes and edges are built in locals and appended once their
 * fields have passed, so a bad row leaves no half-filled entry.
 */
#include "tools/import/apt_dat.h"

#include <zlib.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

#include "tools/platform/bounded_read.h"

namespace fgimport {
namespace {

// Goes by the first two bytes, not the name. A file that cannot be opened or holds fewer than two
// bytes reads short and gives false.
bool HasGzipMagic(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char magic[2] = {0, 0};
  in.read(reinterpret_cast<char*>(magic), 2);
  return in.gcount() == 2 && magic[0] == 0x1f && magic[1] == 0x8b;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Reads whole lines from a plain or gzip file through zlib (which passes a
// plain file through unchanged).
class LineReader {
 public:
  // A failed gzopen leaves file_ null. Next and ErrorText hand file_ straight to zlib, so Open
  // must be checked before either is called. zlib takes a buffer size only before the first read,
  // hence its place here.
  explicit LineReader(const std::string& path) : file_(gzopen(path.c_str(), "rb")) {
    if (file_) gzbuffer(file_, 1 << 17);
  }
  ~LineReader() {
    if (file_) gzclose(file_);
  }
  // The reader owns its gzFile; a copy would close the same handle twice.
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  bool Open() const { return file_ != nullptr; }

  // False at the end of the file, on an error (see Error), or past a bound (see TooLong).
  bool Next(std::string* line) {
    line->clear();
    char buffer[4096];
    // A line longer than the buffer arrives in pieces of at most 4095 characters, so pieces are
    // joined until one ends in a newline.
    for (;;) {
      // No more data: text already gathered is a last line without a newline and still counts,
      // unless reading stopped on an error, when the partial line is refused.
      if (!gzgets(file_, buffer, sizeof buffer)) return !line->empty() && !ErrorText();
      const std::size_t piece = std::strlen(buffer);
      bytes_ += piece;
      // Checked before the append, so a line never grows past its bound in memory. The line's
      // length includes its newline, and bytes_ counts bytes after inflating, not the size on
      // disk.
      if (line->size() + piece > kMaxAptLineBytes || bytes_ > kMaxAptBytes) {
        tooLong_ = true;
        return false;
      }
      line->append(buffer, piece);
      if (!line->empty() && line->back() == '\n') {
        line->pop_back();
        // Drops the carriage return of a CRLF file, which would otherwise stick to the last word.
        // An empty line still returns true, so it does not look like the end of the file.
        if (!line->empty() && line->back() == '\r') line->pop_back();
        return true;
      }
    }
  }

  // Reading stopped at a line longer than kMaxAptLineBytes or past kMaxAptBytes.
  bool TooLong() const { return tooLong_; }

  // The decompression error, if reading stopped on one.
  const char* ErrorText() {
    int code = Z_OK;
    const char* text = gzerror(file_, &code);
    // Reaching the end of the stream is no error. For Z_ERRNO the cause is in errno, so it must be
    // read before another call changes it.
    if (code == Z_OK || code == Z_STREAM_END) return nullptr;
    return code == Z_ERRNO ? std::strerror(errno) : text;
  }

 private:
  gzFile file_;
  uint64_t bytes_ = 0;
  bool tooLong_ = false;
};

// Splits on blanks; `limit` words at most, the last holding the rest of the line.
std::vector<std::string> Words(const std::string& line, std::size_t limit) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    // The last slot takes the rest of the line with its inner blanks, less any trailing ones. With
    // a limit of 6, "1 433 0 0 ABCD Some Long Name" gives "ABCD" as word 4 and "Some Long Name" as
    // word 5.
    if (words.size() + 1 == limit) {
      std::size_t end = line.find_last_not_of(" \t");
      words.push_back(line.substr(i, end - i + 1));
      break;
    }
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

// The whole text must be one finite number: "12x", "nan" and values out of double's range fail.
// *value may be overwritten even when the result is false, so callers must not use it then.
bool Number(const std::string& text, double* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  *value = std::strtod(text.c_str(), &end);
  return end && *end == '\0' && errno == 0 && std::isfinite(*value);
}

bool Within(const std::string& text, double low, double high, double* value) {
  return Number(text, value) && *value >= low && *value <= high;
}

// A taxi network node id: a whole number from 0 to kMaxTaxiNodeId.
bool NodeId(const std::string& text, long* id) {
  double value = 0;
  // Parsed as a double, so "12.0" passes as 12 while "12.5" fails the floor test. The range is
  // checked before the cast to long, which therefore cannot overflow.
  if (!Within(text, 0, static_cast<double>(kMaxTaxiNodeId), &value) || value != std::floor(value))
    return false;
  *id = static_cast<long>(value);
  return true;
}

// Both ends are allowed and the sign is kept: -90 stays -90 and is not turned into 270.
bool Heading(const std::string& text, double* degrees) {
  return Within(text, -kMaxHeadingDegrees, kMaxHeadingDegrees, degrees);
}

// On failure one or both outputs may already be set; the row methods return without storing the
// record in that case.
bool Coordinates(const std::string& lat, const std::string& lon, double* latDeg, double* lonDeg) {
  return Number(lat, latDeg) && Number(lon, lonDeg) && *latDeg >= -90 && *latDeg <= 90 && *lonDeg >= -180 &&
         *lonDeg <= 180;
}

int RowCode(const std::string& line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  int code = 0;
  std::size_t digits = 0;
  // Stopping at six digits keeps code from overflowing. A seventh digit is then neither a blank
  // nor the end of the line, so the row gives -1, as does a word such as "100a".
  while (i < line.size() && line[i] >= '0' && line[i] <= '9' && digits < 6) {
    code = code * 10 + (line[i++] - '0');
    ++digits;
  }
  if (digits == 0 || (i < line.size() && line[i] != ' ' && line[i] != '\t')) return -1;
  return code;
}

// Holds one open airport in current_, valid while keeping_ is true. A null `wanted` keeps every
// airport. The set, the data and the log are borrowed and must outlive the parser.
class AptParser {
 public:
  AptParser(const std::string& path, const std::set<std::string>* wanted, AptData* data, IssueLog* issues)
      : path_(path), wanted_(wanted), data_(data), issues_(issues) {}

  void Row(long lineNumber, int code, const std::string& line) {
    // Set before anything else: each record copies it, and Bad reports with it.
    at_ = SourceRef{path_, lineNumber};
    switch (code) {
      case 1:
      case 16:
      case 17:
        return StartAirport(code, line);
      case 99:
        FinishAirport();
        data_->complete = true;
        return;
      default:
        break;
    }
    // Rows before the first header, or after a header that was refused, belong to no airport and
    // are passed over without a report.
    if (!keeping_) return;
    switch (code) {
      case 100:
        return RunwayRow(line);
      case 15:
        return RampStartRow(line);
      case 1300:
        return StartupLocationRow(line);
      case 1301:
        return StartupMetadataRow(line);
      case 1201:
        return TaxiNodeRow(line);
      case 1202:
        return TaxiEdgeRow(line);
      case 1302:
        return MetadataRow(line);
      default:
        return;
    }
  }

  // The last airport may be incomplete when the file ends early.
  void Truncated() {
    if (keeping_ && (!wanted_ || wanted_->count(current_.ident) || wanted_->count(current_.icao))) {
      issues_->Add("apt-truncated", current_.at,
                   "airport " + current_.icao + " may be incomplete where the file ends; left out");
    }
    // Closes the airport without storing it, so the End that follows cannot add it, nor is its
    // code listed.
    keeping_ = false;
  }

  void End() { FinishAirport(); }

 private:
  void Bad(const std::string& what) { issues_->Add("apt-bad-row", at_, what + "; line skipped"); }

  void FinishAirport() {
    // The code is listed for unwanted airports too, and must be copied before current_ is moved
    // from below. Either the header's ident or the ICAO code may match the wanted set.
    if (keeping_) data_->codes.push_back(current_.icao);
    if (keeping_ && (!wanted_ || wanted_->count(current_.ident) || wanted_->count(current_.icao))) {
      data_->airports.push_back(std::move(current_));
    }
    keeping_ = false;
    current_ = AptAirport{};
  }

  void StartAirport(int code, const std::string& line) {
    // The previous airport is stored before this header is checked. If the header is then refused,
    // keeping_ stays false and its rows are skipped up to the next good header.
    FinishAirport();
    std::vector<std::string> w = Words(line, 6);
    double elevation = 0;
    if (w.size() < 5) return Bad("airport header without elevation and code");
    if (!Within(w[1], kMinElevationFeet, kMaxElevationFeet, &elevation)) {
      // Only the ident is known here, so the wanted set is matched against that alone. For a
      // repeated ident, emplace keeps the first place.
      if (!wanted_ || wanted_->count(w[4])) data_->leftOut.emplace(w[4], at_);
      return Bad("airport " + w[4] + ": elevation '" + w[1] + "' is not a number of feet from " +
                 std::to_string(static_cast<int>(kMinElevationFeet)) + " to " +
                 std::to_string(static_cast<int>(kMaxElevationFeet)) + "; the airport is left out");
    }
    ++data_->airportsInFile;
    keeping_ = true;  // whether it is wanted is known at its end (row 1302 may give its ICAO code)
    current_.at = at_;
    current_.kind = code;
    current_.ident = w[4];
    current_.icao = w[4];
    current_.name = w.size() > 5 ? w[5] : "";
    current_.elevationFeet = elevation;
  }

  void RunwayRow(const std::string& line) {
    std::vector<std::string> w = Words(line, 27);
    AptRunway runway;
    runway.at = at_;
    if (w.size() < 26) return Bad("runway row with too few fields");
    if (!Within(w[1], 0, kMaxRunwayWidthMetres, &runway.widthMetres))
      return Bad("runway width '" + w[1] + "' is not a number of metres from 0 to 1000");
    for (std::size_t e = 0; e < 2; ++e) {
      // Each end takes nine words, the first starting at word 8 and the second at word 17: name,
      // latitude, longitude, displaced threshold. The last word read is 20, within the 26 required
      // above.
      const std::size_t base = 8 + 9 * e;
      AptRunwayEnd& end = runway.ends[e];
      end.name = w[base];
      if (!Coordinates(w[base + 1], w[base + 2], &end.latitudeDeg, &end.longitudeDeg) ||
          !Within(w[base + 3], 0, kMaxDisplacedMetres, &end.displacedMetres)) {
        return Bad("runway end " + end.name + " without a position or threshold");
      }
    }
    current_.runways.push_back(runway);
  }

  void RampStartRow(const std::string& line) {
    std::vector<std::string> w = Words(line, 5);
    AptStand stand;
    stand.at = at_;
    if (w.size() < 4 || !Coordinates(w[1], w[2], &stand.latitudeDeg, &stand.longitudeDeg) ||
        !Heading(w[3], &stand.headingDeg)) {
      return Bad("ramp start without a position and a heading of -360 to 360 degrees");
    }
    stand.name = w.size() > 4 ? w[4] : "";
    current_.stands.push_back(stand);
  }

  void StartupLocationRow(const std::string& line) {
    std::vector<std::string> w = Words(line, 7);
    AptStand stand;
    stand.at = at_;
    if (w.size() < 6 || !Coordinates(w[1], w[2], &stand.latitudeDeg, &stand.longitudeDeg) ||
        !Heading(w[3], &stand.headingDeg)) {
      return Bad("startup location without a position and a heading of -360 to 360 degrees");
    }
    stand.type = w[4];
    stand.classes = w[5];
    stand.name = w.size() > 6 ? w[6] : "";
    current_.stands.push_back(stand);
  }

  void StartupMetadataRow(const std::string& line) {
    std::vector<std::string> w = Words(line, 4);
    if (current_.stands.empty() || w.size() < 2) return Bad("startup metadata without a startup location");
    AptStand& stand = current_.stands.back();
    // A size that is not a single letter from A to F is ignored without a report, and sizeCode
    // keeps its value.
    if (w[1].size() == 1 && w[1][0] >= 'A' && w[1][0] <= 'F') stand.sizeCode = w[1][0];
    if (w.size() > 3) stand.airlines = w[3];
  }

  void TaxiNodeRow(const std::string& line) {
    std::vector<std::string> w = Words(line, 6);
    AptTaxiNode node;
    node.at = at_;
    if (w.size() < 5 || !Coordinates(w[1], w[2], &node.latitudeDeg, &node.longitudeDeg) ||
        !NodeId(w[4], &node.id)) {
      return Bad("taxi network node without a position and an id of 0 to 10^9");
    }
    current_.taxiNodes.push_back(node);
  }

  void TaxiEdgeRow(const std::string& line) {
    std::vector<std::string> w = Words(line, 6);
    AptTaxiEdge edge;
    edge.at = at_;
    // Only the form of the ids is checked; whether nodes with these ids exist is not, so users of
    // the edges must look them up with care.
    if (w.size() < 3 || !NodeId(w[1], &edge.from) || !NodeId(w[2], &edge.to))
      return Bad("taxi network edge without the ids (0 to 10^9) of its nodes");
    // Both flags are optional words, compared exactly; a missing or different word reads as false.
    edge.oneWay = w.size() > 3 && w[3] == "oneway";
    edge.runway = w.size() > 4 && w[4] == "runway";
    current_.taxiEdges.push_back(edge);
  }

  void MetadataRow(const std::string& line) {
    // Must come before the number test below, which returns early for a code made of letters.
    IcaoCodeRow(line);
    std::vector<std::string> w = Words(line, 3);
    double value = 0;
    if (w.size() < 3 || !Number(w[2], &value)) return;
    // Latitude and longitude come in separate rows, so one may be set without the other. A value
    // out of range is dropped without a report.
    if (w[1] == "datum_lat" && value >= -90 && value <= 90) current_.datumLatitudeDeg = value;
    if (w[1] == "datum_lon" && value >= -180 && value <= 180) current_.datumLongitudeDeg = value;
  }

  void IcaoCodeRow(const std::string& line) {
    std::vector<std::string> w = Words(line, 3);
    // The third word holds the rest of the line, so a blank inside it means more than one word,
    // and the ident stays as the code.
    if (w.size() == 3 && w[1] == "icao_code" && !w[2].empty() && w[2].find(' ') == std::string::npos) {
      current_.icao = w[2];
    }
  }

  std::string path_;
  const std::set<std::string>* wanted_;
  AptData* data_;
  IssueLog* issues_;
  SourceRef at_;
  bool keeping_ = false;
  AptAirport current_;
};

}  // namespace

AptData ReadAptDat(const std::string& path, const std::set<std::string>* wanted, IssueLog* issues) {
  AptData data;
  // Never a device (/dev/zero), a pipe or a folder: they would not end.
  if (const std::string reason = platform::NotRegularFileReason(path); !reason.empty()) {
    issues->Add("apt-unreadable", SourceRef{path, 0}, "the airport file " + reason + "; nothing read");
    return data;
  }
  const bool gzip = HasGzipMagic(path);
  // Without this, zlib would pass a misnamed file through as plain text. A gzip file without the
  // .gz ending is accepted, since zlib detects the format itself.
  if (EndsWith(path, ".gz") && !gzip) {
    std::ifstream probe(path, std::ios::binary);
    issues->Add(probe ? "apt-not-gzip" : "apt-unreadable", SourceRef{path, 0},
                probe ? "named .gz but is not a gzip file; nothing read" : "cannot open the airport file");
    return data;
  }
  LineReader reader(path);
  if (!reader.Open()) {
    issues->Add("apt-unreadable", SourceRef{path, 0}, std::string("cannot open: ") + std::strerror(errno));
    return data;
  }
  std::string line;
  long lineNumber = 0;
  // Line 1: "I" or "A" (the byte order the file was made on); line 2: the version.
  while (lineNumber < 2 && reader.Next(&line)) ++lineNumber;
  // A file with fewer than two lines gets -1 and fails the version test. "1100 Version" gives 1100
  // and passes.
  const int version = lineNumber == 2 ? RowCode(line) : -1;
  if (version < 1000 || version > 1200) {
    const char* error = reader.ErrorText();
    issues->Add("apt-version", SourceRef{path, lineNumber},
                reader.TooLong()
                    ? std::string("a header line longer than ") + std::to_string(kMaxAptLineBytes) +
                          " bytes: not an apt.dat; nothing read"
                : error ? std::string("cannot read the header: ") + error
                        : "not an apt.dat of version 1000 to 1200 (version line '" + line.substr(0, 40) +
                              "'); nothing read");
    return data;
  }
  data.version = version;
  AptParser parser(path, wanted, &data, issues);
  while (reader.Next(&line)) {
    ++lineNumber;
    const int code = RowCode(line);
    // Blank lines and lines that do not start with a row code give -1 and are skipped without a
    // report, though they still count as lines.
    if (code > 0) parser.Row(lineNumber, code, line);
    if (data.complete) break;
  }
  if (reader.TooLong()) {
    // The line that broke the bound was never counted, hence the + 1.
    issues->Add("apt-too-long", SourceRef{path, lineNumber + 1},
                "a line longer than " + std::to_string(kMaxAptLineBytes) + " bytes, or more than " +
                    std::to_string(kMaxAptBytes >> 30) + " GiB in all; the file is read no further");
  }
  if (!data.complete) {
    const char* error = reader.ErrorText();
    // Runs before End, so that the open airport is dropped rather than stored. A stop at a bound
    // has been reported above and gets no second "file ends" report.
    parser.Truncated();
    if (!reader.TooLong())
      issues->Add("apt-truncated", SourceRef{path, lineNumber},
                  std::string("the file ends without its closing \"99\" line") +
                      (error ? std::string(" (") + error + ")" : "") + "; the airports before it are used");
  }
  parser.End();
  return data;
}

}  // namespace fgimport
