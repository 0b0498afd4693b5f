#include "sim/host/object_registry.h"

#include <cstring>

#include "sim/host/sim_host.h"

using namespace wt;

namespace sim {
namespace {

constexpr std::size_t kBlockBytes = kObjectRefOffset + sizeof(HostObjectRecord);
static_assert(kBlockBytes <= BlockArena::kSlotBytes);
// First word of a live object's block; the plug-in zeroes it before destruction.
constexpr uint32_t kLiveBlockWord = 0x4A424F57;
// What HostGetUserObject writes: the user's aircraft is recognised by it.
constexpr unsigned char kUserRecord[sizeof(HostObjectRecord)] = {'W', 'S', 'I', 'M', '-', 'U',
                                                                 'S', 'E', 'R', 0,   0,   0};

// The address at, as a pointer the arena compares and nothing reads. A
// reference from the plug-in may point anywhere, so the arithmetic on it is
// done in integers.
const void* AddressAt(uintptr_t at) {
  return reinterpret_cast<const void*>(at);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace

ObjectRegistry::ObjectRegistry() {
  auto user = std::make_unique<SimObject>();
  user->number = 0;
  user->model = "user";
  user->activated = true;
  objects_.emplace(0, std::move(user));
}

ObjectRegistry::~ObjectRegistry() = default;

const unsigned char* ObjectRegistry::UserRecord() { return kUserRecord; }

SimObject* ObjectRegistry::Create(const std::string& model) {
  unsigned char* block = arena_.Allocate();
  if (block == nullptr) return nullptr;
  std::memcpy(block, &kLiveBlockWord, sizeof kLiveBlockWord);
  auto object = std::make_unique<SimObject>();
  object->number = ++created_;
  object->model = model;
  object->block = block;
  const int32_t number = object->number;
  std::memcpy(block + kObjectRefOffset, &number, sizeof number);
  SimObject* made = object.get();
  objects_.emplace(number, std::move(object));
  return made;
}

void ObjectRegistry::Destroy(const SimObject& object) {
  const int number = object.number;
  arena_.Release(static_cast<std::size_t>(number - 1));
  objects_.erase(number);
}

ObjectRegistry::Lookup ObjectRegistry::ResolveBlockReference(const void* reference) const {
  Lookup lookup;
  const auto at = reinterpret_cast<uintptr_t>(reference);
  const std::optional<std::size_t> block =
      at >= kObjectRefOffset ? arena_.NumberOf(AddressAt(at - kObjectRefOffset)) : std::nullopt;
  if (!block) {
    lookup.fault = FaultKind::kUnknownReference;
    return lookup;
  }
  lookup.number = static_cast<int>(*block) + 1;
  const auto found = objects_.find(lookup.number);
  if (found != objects_.end()) {
    lookup.object = found->second.get();
  } else {
    lookup.fault = FaultKind::kDestroyedReference;
  }
  return lookup;
}

ObjectRegistry::Lookup ObjectRegistry::ResolveBlock(const void* block) const {
  if (block == nullptr) return Lookup{nullptr, -1, FaultKind::kUnknownReference};
  return ResolveBlockReference(AddressAt(reinterpret_cast<uintptr_t>(block) + kObjectRefOffset));
}

ObjectRegistry::Lookup ObjectRegistry::Resolve(ObjectRef reference) const {
  if (reference == nullptr) return Lookup{nullptr, -1, FaultKind::kUnknownReference};
  Lookup lookup = ResolveBlockReference(reference);
  if (lookup.number >= 0) return lookup;
  // Inside the blocks' space but not a block: nothing there may be read.
  if (arena_.Contains(reference)) return lookup;
  if (std::memcmp(reference, kUserRecord, sizeof kUserRecord) == 0) {
    return Lookup{objects_.at(0).get(), 0, std::nullopt};
  }
  return lookup;
}

}  // namespace sim
