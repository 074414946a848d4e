/*
 * Hands out the slot and generation pairs by which a Ref tells a living entity from one that is
 * gone, reusing slots through a shared free list.
 */
#include "engine/scene/ref.h"

#include <stdexcept>

#include <boost/core/demangle.hpp>

namespace engine {
namespace {

std::vector<uint32_t> freeSlots;

}  // namespace

void detail::ThrowEmptyRef(const std::type_info& pointerType) {
  throw std::runtime_error("followed an empty reference to " + boost::core::demangle(pointerType.name()));
}

Entity::Entity() {
  if (freeSlots.empty()) {
    freeSlots.push_back(static_cast<uint32_t>(detail::generations.size()));
    detail::generations.push_back(1);
  }
  entityId_ = {freeSlots.back(), detail::generations[freeSlots.back()]};
  freeSlots.pop_back();
}

Entity::~Entity() {
  Retire();
  freeSlots.push_back(entityId_.slot);
}

void Entity::Retire() {
  // Raising the number from 1 to 2 empties each Ref that holds 1. The check keeps the destructor
  // from raising it again after an earlier Retire.
  if (entityId_.IsAlive()) ++detail::generations[entityId_.slot];
}

}  // namespace engine
