/*
 * Answers the path queries by searching the text for '/' and '.', keeps the component-list round
 * trip (tokenize splits and simplifies, detokenize joins), and builds relativePath by resolving
 * both locations with realpath and walking their component lists past the common prefix. Only
 * fileExists and relativePath touch the file system.
 */
#include "foundation/fileinfo.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <memory>

// Existence is tested by opening the file for reading, so a file without read permission gives
// false.
bool FileInfo::fileExists(const std::string& p) {
  std::ifstream stream(p.c_str());
  return stream.good();
}

std::string FileInfo::fileName(const std::string& p) {
  const std::string::size_type slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

// Only the last dot counts: "a.tar.gz" gives base "a.tar", and ".rc" gives an empty base.
std::string FileInfo::baseName(const std::string& p) {
  const std::string name = fileName(p);
  const std::string::size_type dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string FileInfo::suffixName(const std::string& p) {
  const std::string name = fileName(p);
  const std::string::size_type dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// The trailing slash is kept: "a/b.c" gives "a/", and a bare name gives an empty string.
std::string FileInfo::dirName(const std::string& p) {
  const std::string::size_type slash = p.rfind('/');
  return slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
}

bool FileInfo::isAbsolutePath(const std::string& p) { return !p.empty() && p[0] == '/'; }

bool FileInfo::isRelativePath(const std::string& p) { return !isAbsolutePath(p); }

std::vector<std::string> FileInfo::tokenize(const std::string& p) {
  std::vector<std::string> list;
  std::string::size_type pos = 0;
  // Runs of slashes are skipped, so "//a///b/" gives {a, b}.
  while (pos < p.size()) {
    const std::string::size_type begin = p.find_first_not_of('/', pos);
    if (begin == std::string::npos) break;
    const std::string::size_type end = p.find('/', begin);
    const std::string::size_type stop = end == std::string::npos ? p.size() : end;
    list.push_back(p.substr(begin, stop - begin));
    pos = stop;
  }
  simplifyPath(list);
  return list;
}

// A ".." cancels the part before it unless that part is also "..", and i steps back to check the
// new neighbour; {a, b, .., .., c} becomes {a, .., c}, then {c}. A ".." in first place stays.
void FileInfo::simplifyPath(std::vector<std::string>& list) {
  std::size_t i = 0;
  while (i < list.size()) {
    if (i != 0 && list[i] == ".." && list[i - 1] != "..") {
      list.erase(list.begin() + (i - 1), list.begin() + (i + 1));
      --i;
    } else if (list[i] == ".") {
      list.erase(list.begin() + i);
    } else {
      ++i;
    }
  }
}

std::string FileInfo::detokenize(const std::vector<std::string>& list) {
  std::string text;
  // Appended, not assigned: g++ 12 warns falsely on assigning the literal here.
  if (!list.empty() && list[0] != ".." && list[0] != ".") text += '/';
  for (const std::string& element : list) {
    text += element;
    text += '/';
  }
  return text;
}

std::string FileInfo::simplifyPath(const std::string& p) { return detokenize(tokenize(p)); }

namespace {

// The canonical absolute path of p ("." for the empty path); false when it cannot be resolved.
bool canonicalPath(const std::string& p, std::string& resolved) {
  // realpath with a null buffer allocates the result, which the unique_ptr frees with std::free on
  // every return path.
  const std::unique_ptr<char, decltype(&std::free)> result(realpath(p.empty() ? "." : p.c_str(), nullptr),
                                                            &std::free);
  if (!result) return false;
  resolved = result.get();
  return true;
}

}  // namespace

std::string FileInfo::relativePath(const std::string& from, const std::string& to) {
  if (isRelativePath(to)) return to;
  std::string fromPath, toPath;
  if (!canonicalPath(from, fromPath) || !canonicalPath(to, toPath)) return to;
  const std::vector<std::string> f = tokenize(fromPath);
  const std::vector<std::string> t = tokenize(toPath);
  std::size_t common = 0;
  while (common < f.size() && common < t.size() && f[common] == t[common]) ++common;
  std::string result;
  // One "../" per remaining part of from, then the rest of to: from /a/b/c to /a/d gives
  // "../../d/"; equal paths give an empty string.
  for (std::size_t i = common; i < f.size(); ++i) result += "../";
  for (std::size_t i = common; i < t.size(); ++i) result += t[i] + "/";
  return result;
}
