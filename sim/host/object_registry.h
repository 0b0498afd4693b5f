#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "host/host_types.h"
#include "sim/host/block_arena.h"
#include "sim/host/fault_log.h"

namespace sim {

struct SimObject;

// The objects the host keeps: the user's aircraft (number 0) and every
// created object while it lives, each with its block, and the finding of an
// object from a reference the plug-in hands back. A destroyed object is
// freed; its block's address stays known to the arena, so a reference to it
// is still recognised.
class ObjectRegistry {
 public:
  struct Lookup {
    SimObject* object = nullptr;     // set only for a live object
    int number = -1;                 // -1 when the host does not know the reference
    std::optional<FaultKind> fault;  // what is wrong with the reference
  };
  using Objects = std::map<int, std::unique_ptr<SimObject>>;

  ObjectRegistry();
  ~ObjectRegistry();
  ObjectRegistry(const ObjectRegistry&) = delete;
  ObjectRegistry& operator=(const ObjectRegistry&) = delete;

  SimObject& User() { return *objects_.at(0); }

  // A new object of the model, numbered on from the last, with a fresh block
  // whose first word is set and whose record carries the number; null when no
  // block is left.
  SimObject* Create(const std::string& model);
  // Frees the object and its block.
  void Destroy(const SimObject& object);

  // The object a reference names: a created object's (block + 8) by the
  // block's address alone, or the user's record HostGetUserObject wrote.
  Lookup Resolve(wt::ObjectRef reference) const;
  // The object whose block starts at block.
  Lookup ResolveBlock(const void* block) const;

  // The live objects by number, the user's aircraft first.
  const Objects& Live() const { return objects_; }
  int Created() const { return created_; }  // objects ever made, numbered 1..Created()
  std::size_t BlockBytesHeld() const { return arena_.ResidentBytes(); }

  // What HostGetUserObject writes into the plug-in's record.
  static const unsigned char* UserRecord();

 private:
  Lookup ResolveBlockReference(const void* reference) const;

  Objects objects_;
  BlockArena arena_;
  int created_ = 0;
};

}  // namespace sim
