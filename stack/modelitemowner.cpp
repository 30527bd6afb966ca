#include "stack/modelitemowner.h"

#include <algorithm>

#include "stack/modelitem.h"
#include "stack/stackslice.h"

ModelItemOwner::~ModelItemOwner() {
  // From the back: each deletion takes the item out of this list (and its other owner's, where items of
  // one owner usually also stand last), so the whole list goes in linear time.
  while (!items.empty()) delete items.back();
}

void ModelItemOwner::addItem(ModelItem& item) {
  if (!listed.insert(&item).second) return;
  items.push_back(&item);
}

void ModelItemOwner::removeItem(ModelItem& item) {
  if (listed.erase(&item) == 0) return;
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
  for (std::size_t place = 0; place + 1 < items.size(); ++place) {
    const std::size_t smallest =
        static_cast<std::size_t>(std::min_element(depths.begin() + static_cast<long>(place), depths.end()) - depths.begin());
    std::swap(items[place], items[smallest]);
    std::swap(depths[place], depths[smallest]);
  }
}

std::vector<ModelItem*> ModelItemOwner::intersection(const ModelItemOwner& other) const {
  std::vector<ModelItem*> mine(items);
  std::vector<ModelItem*> theirs(other.items);
  std::sort(mine.begin(), mine.end());
  std::sort(theirs.begin(), theirs.end());
  std::vector<ModelItem*> common;
  std::set_intersection(mine.begin(), mine.end(), theirs.begin(), theirs.end(), std::back_inserter(common));
  return common;
}
