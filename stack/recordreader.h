#pragma once
#include <cstddef>
#include <deque>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

// Reads the records of a description file from a stream: lines are joined until one holds a ";", comments
// are cut, and the record is split into tokens. The tokens are views into the reader's own buffers, valid
// until the next record is read, so that a record of one line reaches the handlers without any copy.
class RecordReader {
public:
  using Tokens = std::vector<std::string_view>;
  enum class Status { Complete, End, TooLong };

  // A line or record longer than maxLength characters is taken for a file that is no description file.
  RecordReader(std::istream& input, std::size_t maxLength);

  Status next();
  const Tokens& getTokens() const { return tokens; }
  // The record normalised: white space dropped at its start and every run of it made one blank, then its
  // last character (the ";") cut together with any white space behind it. Its length is had without it.
  std::size_t getLength() const { return length; }
  std::string normalised() const;

  // Splits a record that is normalised already at its blanks; tokens may be views into `joined`.
  static void split(std::string_view record, Tokens& tokens, std::deque<std::string>& joined);

private:
  enum class LineStatus { Line, End, TooLong };
  LineStatus readLine(std::string_view& line);

  std::istream& input;
  std::size_t maxLength;
  std::vector<char> line;
  std::string assembled;
  std::string_view record;
  Tokens tokens;
  // Quoted texts whose words stand apart by other white space than one blank, joined by one blank.
  std::deque<std::string> joined;
  std::size_t length = 0;
};
