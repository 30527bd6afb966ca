#pragma once
#include <string>
#include <vector>

// Questions about file names. Every query exists as a static operation on a path and as a member on the
// stored path. All answers come from the text of the path alone, except fileExists (asks the file system)
// and relativePath (resolves both locations to canonical paths first). "/" is the only separator and "."
// the only suffix separator.
class FileInfo {
public:
  FileInfo(const std::string& path) : path(path) {}

  static bool fileExists(const std::string& p);
  static std::string fileName(const std::string& p);
  static std::string baseName(const std::string& p);
  static std::string suffixName(const std::string& p);
  static std::string dirName(const std::string& p);
  static bool isAbsolutePath(const std::string& p);
  static bool isRelativePath(const std::string& p);

  // Component lists: the non-empty parts between separators. Whether the path began with "/" is not kept,
  // so detokenize writes a leading "/" unless the list starts with ".." or ".", and always a trailing "/".
  static std::vector<std::string> tokenize(const std::string& p);
  static void simplifyPath(std::vector<std::string>& list);
  static std::string detokenize(const std::vector<std::string>& list);
  // Note: a relative path comes back absolute ("a/b" gives "/a/b/"); never open a relative path after it.
  static std::string simplifyPath(const std::string& p);

  // The location `to` written relative to the directory `from`; a relative `to` comes back unchanged,
  // and so does an absolute `to` when either location cannot be resolved.
  static std::string relativePath(const std::string& from, const std::string& to);

  bool fileExists() const { return fileExists(path); }
  std::string fileName() const { return fileName(path); }
  std::string baseName() const { return baseName(path); }
  std::string suffixName() const { return suffixName(path); }
  std::string dirName() const { return dirName(path); }
  bool isAbsolutePath() const { return isAbsolutePath(path); }
  bool isRelativePath() const { return isRelativePath(path); }
  std::vector<std::string> tokenize() const { return tokenize(path); }
  std::string simplifyPath() const { return simplifyPath(path); }
  std::string relativePath(const std::string& to) const { return relativePath(path, to); }

private:
  std::string path;
};
