#include "mfc/Collections.h"

#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

void ThrowCollectionIndexError(const char* operation, long long index, long long size) {
  throw std::out_of_range(std::string("collection ") + operation + ": index " + std::to_string(index) +
                          " outside a collection of " + std::to_string(size) + " elements");
}

void ThrowCollectionPositionError(const char* operation) {
  throw std::out_of_range(std::string("collection ") + operation + ": no element at this position");
}

void ThrowCollectionTooLarge() { throw std::bad_alloc(); }

void* AllocateCollectionBlock(size_t count, size_t elementSize) {
  if (elementSize != 0 && count > std::numeric_limits<size_t>::max() / elementSize) ThrowCollectionTooLarge();
  return ::operator new(count * elementSize);
}

void FreeCollectionBlock(void* block) { ::operator delete(block); }
