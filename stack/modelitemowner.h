#pragma once
#include <unordered_set>
#include <vector>

class ModelItem;

// The ordered list of model items that a model and a stack slice both keep. Each item is listed once;
// whichever owner is destroyed first deletes the items still in its list.
class ModelItemOwner {
public:
  ModelItemOwner() = default;
  ModelItemOwner(const ModelItemOwner&) = delete;
  ModelItemOwner& operator=(const ModelItemOwner&) = delete;
  virtual ~ModelItemOwner();

  int getNumItems() const { return static_cast<int>(items.size()); }
  ModelItem& getItem(int i) { return *items[static_cast<std::size_t>(i)]; }
  const ModelItem& getItem(int i) const { return *items[static_cast<std::size_t>(i)]; }

  void addItem(ModelItem& item);
  void removeItem(ModelItem& item);
  void removeAllItems();

  ModelItem* getSelectedItem();
  std::vector<ModelItem*> getSelectedItems();
  ModelItem* buddyItem(const ModelItem& item);
  bool isSorted() const;
  void sort();
  std::vector<ModelItem*> intersection(const ModelItemOwner& other) const;

  // Deletes every item that these owners list, taking each out of its other owner's list as well, in
  // time linear in the items and lists concerned (one pass per list, not one search per item).
  static void deleteItems(const std::vector<ModelItemOwner*>& owners);

private:
  void removeItems(const std::unordered_set<const ModelItem*>& gone);

  std::vector<ModelItem*> items;
  // Membership beside the ordered list, so that listing many items is not quadratic.
  std::unordered_set<const ModelItem*> listed;
};
