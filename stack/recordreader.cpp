#include "stack/recordreader.h"

#include <algorithm>

namespace {

// The white space of records, and the blank that alone separates the words of a normalised record.
struct White {
  bool operator()(char c) const { return c == ' ' || (c >= '\t' && c <= '\r'); }
};
struct Blank {
  bool operator()(char c) const { return c == ' '; }
};
constexpr const char* whiteSpace = " \t\n\v\f\r";

// Lines are taken from the stream in pieces of this many characters (less one): a line too long for a
// record is then found, and the stream left, at the same place whoever reads it.
constexpr std::size_t piece = 8192;

// The words of text (runs of characters that are no gap), one after the other.
template <class Gap>
class Words {
public:
  Words(std::string_view text, Gap isGap) : p(text.data()), end(text.data() + text.size()), isGap(isGap) {}
  bool next(std::string_view& word) {
    while (p != end && isGap(*p)) ++p;
    if (p == end) return false;
    const char* start = p;
    while (p != end && !isGap(*p)) ++p;
    word = std::string_view(start, static_cast<std::size_t>(p - start));
    return true;
  }

private:
  const char* p;
  const char* end;
  Gap isGap;
};

std::string_view span(const char* first, const char* last) {
  return std::string_view(first, static_cast<std::size_t>(last - first));
}

// The words of text appended to out with one blank between them.
template <class Gap>
void appendJoined(std::string& out, std::string_view text, Gap isGap) {
  Words<Gap> words(text, isGap);
  for (std::string_view word; words.next(word);) {
    if (!out.empty()) out += ' ';
    out.append(word);
  }
}

// A quoted text joined from its words with one blank between them.
template <class Gap>
std::string_view join(std::string_view text, Gap isGap, std::deque<std::string>& joined) {
  std::string& out = joined.emplace_back();
  appendJoined(out, text, isGap);
  return out;
}

// Splits text into tokens: a word that begins with a double quote and does not end with one opens a quoted
// text, which takes the following words up to one that ends with a double quote; then every token that
// begins and ends with a double quote loses both. Returns the sum of the words' lengths and their number.
template <class Gap>
std::pair<std::size_t, std::size_t> splitWords(std::string_view text, Gap isGap, RecordReader::Tokens& tokens,
                                               std::deque<std::string>& joined) {
  tokens.clear();
  joined.clear();
  std::size_t letters = 0;
  std::size_t count = 0;
  const char* quote = nullptr;
  const char* previousEnd = nullptr;
  // A quoted text whose words stand one blank apart is a view into the text itself.
  bool contiguous = true;
  const auto closeQuote = [&](const char* last) {
    const std::string_view quoted = span(quote, last);
    tokens.push_back(contiguous ? quoted : join(quoted, isGap, joined));
    quote = nullptr;
  };
  Words<Gap> words(text, isGap);
  for (std::string_view word; words.next(word);) {
    letters += word.size();
    ++count;
    if (quote) {
      if (word.data() - previousEnd != 1 || *previousEnd != ' ') contiguous = false;
      previousEnd = word.data() + word.size();
      if (word.back() == '"') closeQuote(previousEnd);
      continue;
    }
    previousEnd = word.data() + word.size();
    if (word.front() == '"' && word.back() != '"') {
      quote = word.data();
      contiguous = true;
    } else {
      tokens.push_back(word);
    }
  }
  if (quote) closeQuote(previousEnd);
  for (std::string_view& token : tokens) {
    if (!token.empty() && token.front() == '"' && token.back() == '"') {
      token = token.size() >= 2 ? token.substr(1, token.size() - 2) : std::string_view();
    }
  }
  return {letters, count};
}

}  // namespace

RecordReader::RecordReader(std::istream& input, std::size_t maxLength)
    : input(input), maxLength(maxLength), line(piece) {}

RecordReader::LineStatus RecordReader::readLine(std::string_view& text) {
  std::size_t size = 0;
  for (;;) {
    if (line.size() - size < piece) line.resize(std::max(2 * line.size(), size + piece));
    input.getline(line.data() + size, static_cast<std::streamsize>(piece));
    const auto got = static_cast<std::size_t>(input.gcount());
    if (input.eof()) {
      size += got;
      text = std::string_view(line.data(), size);
      return size > 0 ? LineStatus::Line : LineStatus::End;
    }
    if (input.fail()) {
      if (input.bad() || got != piece - 1) return LineStatus::End;
      size += got;  // the piece filled up: the line goes on
      input.clear();
      if (size > maxLength) return LineStatus::TooLong;
      continue;
    }
    size += got - 1;  // gcount counts the newline
    text = std::string_view(line.data(), size);
    return size > maxLength ? LineStatus::TooLong : LineStatus::Line;
  }
}

RecordReader::Status RecordReader::next() {
  assembled.clear();
  for (;;) {
    std::string_view text;
    const LineStatus status = readLine(text);
    if (status == LineStatus::End) return Status::End;
    if (status == LineStatus::TooLong) return Status::TooLong;
    if (!text.empty() && text.front() == '#') continue;
    text = text.substr(0, text.find('#'));
    const bool complete = text.find(';') != std::string_view::npos;
    if (complete && assembled.empty()) {
      record = text;
    } else {
      assembled.append(text);
      record = assembled;
    }
    if (record.size() > maxLength) return Status::TooLong;
    if (complete) break;
  }
  // Normalising cuts the last character that is no white space: a whole word when it was one alone.
  const std::size_t last = record.find_last_not_of(whiteSpace);
  const bool lastWordCut = last == 0 || (last != std::string_view::npos && White()(record[last - 1]));
  const auto [letters, count] = splitWords(record.substr(0, last), White(), tokens, joined);
  // The words stand one blank apart, and a word cut whole leaves the blank before it.
  length = last == std::string_view::npos ? 0 : letters + count - (lastWordCut ? 0 : 1);
  return Status::Complete;
}

std::string RecordReader::normalised() const {
  std::string out;
  out.reserve(length);
  appendJoined(out, record.substr(0, record.find_last_not_of(whiteSpace)), White());
  if (out.size() < length) out += ' ';
  return out;
}

void RecordReader::split(std::string_view record, Tokens& tokens, std::deque<std::string>& joined) {
  splitWords(record, Blank(), tokens, joined);
}
