/*
 * Keeps each owner's ordered item list beside a membership set, and deletes items so that no
 * surviving list still points at one of them. deleteItems gathers every item once and empties the
 * owners being deleted. It then strips those items from each other owner in one pass per list,
 * clears the items' back pointers and deletes them; the destructor runs this for a single owner.
 * Selection queries, buddy lookup and depth sorting read the list in its stored order.
 */
#include "stack/modelitemowner.h"

#include <algorithm>
#include <unordered_map>

#include "stack/modelitem.h"
#include "stack/stackslice.h"

ModelItemOwner::~ModelItemOwner() { deleteItems({this}); }

void ModelItemOwner::deleteItems(const std::vector<ModelItemOwner*>& owners) {
  // doomed keeps first-seen order, and seen drops an item that two of the given owners both list,
  // such as a model and a slice deleted together, so it is deleted only once.
  std::vector<ModelItem*> doomed;
  std::unordered_set<const ModelItem*> seen;
  for (ModelItemOwner* owner : owners) {
    for (ModelItem* item : owner->items) {
      if (seen.insert(item).second) doomed.push_back(item);
    }
  }
  const std::unordered_set<const ModelItemOwner*> emptied(owners.begin(), owners.end());
  // Owners being deleted are cleared wholesale, so the grouping below skips them instead of
  // searching them.
  for (ModelItemOwner* owner : owners) owner->removeAllItems();
  std::unordered_map<ModelItemOwner*, std::unordered_set<const ModelItem*>> others;
  for (ModelItem* item : doomed) {
    // Groups items by each other owner that lists them, so removeItems makes a single erase_if
    // pass per list.
    for (ModelItemOwner* other : {item->modelList, item->sliceList}) {
      if (other && !emptied.count(other)) others[other].insert(item);
    }
  }
  for (auto& [other, gone] : others) other->removeItems(gone);
  for (ModelItem* item : doomed) {
    // Out of every list already: the item's own detaching has nothing left to do.
    item->modelList = nullptr;
    item->sliceList = nullptr;
    delete item;
  }
}

void ModelItemOwner::removeItems(const std::unordered_set<const ModelItem*>& gone) {
  // erase_if keeps the remaining items in their order.
  std::erase_if(items, [&](const ModelItem* item) { return gone.count(item) > 0; });
  for (const ModelItem* item : gone) listed.erase(item);
}

void ModelItemOwner::addItem(ModelItem& item) {
  // A second add of the same item is ignored, so each item is listed at most once.
  if (!listed.insert(&item).second) return;
  items.push_back(&item);
}

void ModelItemOwner::removeItem(ModelItem& item) {
  if (listed.erase(&item) == 0) return;
  // The item is in items because listed held it, so the search finds it; std::next(found).base()
  // turns the reverse iterator into the forward iterator of that same element.
  const auto found = std::find(items.rbegin(), items.rend(), &item);
  items.erase(std::next(found).base());
}

void ModelItemOwner::removeAllItems() {
  items.clear();
  listed.clear();
}

ModelItem* ModelItemOwner::getSelectedItem() {
  for (ModelItem* item : items) {
    if (!item->getSelection().isEmpty()) return item;
  }
  return nullptr;
}

std::vector<ModelItem*> ModelItemOwner::getSelectedItems() {
  std::vector<ModelItem*> selected;
  for (ModelItem* item : items) {
    if (!item->getSelection().isEmpty()) selected.push_back(item);
  }
  return selected;
}

// Returns the first other item, in list order, with the same model and equal properties; null if
// there is none.
ModelItem* ModelItemOwner::buddyItem(const ModelItem& item) {
  for (ModelItem* candidate : items) {
    if (candidate != &item && candidate->getModel() == item.getModel() &&
        candidate->getProperties() == item.getProperties()) {
      return candidate;
    }
  }
  return nullptr;
}

namespace {

// Items without a slice count as lying at depth 0.
float depthOf(const ModelItem& item) {
  return item.getSlice() ? item.getSlice()->getAbsolutePosition() : 0.0f;
}

}  // namespace

bool ModelItemOwner::isSorted() const {
  for (std::size_t i = 1; i < items.size(); ++i) {
    if (depthOf(*items[i]) < depthOf(*items[i - 1])) return false;
  }
  return true;
}

void ModelItemOwner::sort() {
  // Selection sort on depths read once; items of equal depth may change their order.
  std::vector<float> depths;
  depths.reserve(items.size());
  for (const ModelItem* item : items) depths.push_back(depthOf(*item));
  // For n items this makes n-1 passes, each swapping the smallest remaining depth into place:
  // depths 3,1,2 become 1,3,2 and then 1,2,3.
  for (std::size_t place = 0; place + 1 < items.size(); ++place) {
    const std::size_t smallest =
        static_cast<std::size_t>(std::min_element(depths.begin() + static_cast<long>(place), depths.end()) - depths.begin());
    std::swap(items[place], items[smallest]);
    std::swap(depths[place], depths[smallest]);
  }
}

std::vector<ModelItem*> ModelItemOwner::intersection(const ModelItemOwner& other) const {
  // The copies are sorted by pointer value so that set_intersection can run; the common items
  // therefore come out in address order, not list order.
  std::vector<ModelItem*> mine(items);
  std::vector<ModelItem*> theirs(other.items);
  std::sort(mine.begin(), mine.end());
  std::sort(theirs.begin(), theirs.end());
  std::vector<ModelItem*> common;
  std::set_intersection(mine.begin(), mine.end(), theirs.begin(), theirs.end(), std::back_inserter(common));
  return common;
}
