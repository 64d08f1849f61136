#include "backend.h"

namespace {

Backend* current = nullptr;

}  // namespace

void setbackend(Backend* backend) {
  current = backend;
}

Backend& backend() {
  return *current;
}

bool hasbackend() {
  return current != nullptr;
}
