#pragma once
#include <vector>

// One selection flag per vertex of a model item, flag i belonging to the vertex at position i.
class ModelItemSelection {
public:
  ModelItemSelection() = default;

  void reset(int n);
  void set(bool value);
  void set(bool value, int i, bool exclusive);
  void invert();
  bool isSelected(int i) const { return flags[static_cast<std::size_t>(i)]; }
  bool isEmpty() const;
  bool isComplete() const;
  int getSize() const;
  void insert(int i, bool value);
  void remove(int i);
  void remove(int first, int last);

private:
  std::vector<bool> flags;
};
