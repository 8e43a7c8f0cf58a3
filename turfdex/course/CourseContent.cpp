// The course data manager's views of what the course compiler writes where the container
// leaves the layout open: patches, positions and lights.
#include "turfdex/course/TurfdexManager.h"

// The view is emptied before the first check, so a patch number outside the table or an unreadable
// block leaves no values from an earlier call.
bool TurfdexManager::GetPatchView(int i, course_layout::PatchView* view) {
  *view = course_layout::PatchView();
  tagPatch* patch = m_view.Patch(i);
  if (patch == nullptr) {
    SetError("the course has no patch " + std::to_string(i));
    return false;
  }
  BYTE* block = EnsureBlock(&patch->data);
  if (block == nullptr) {
    SetError("the block of patch " + std::to_string(i) + " cannot be read");
    return false;
  }
  // The block size and the header's object, structure and texture counts go in with the patch,
  // because its block alone does not carry the course-wide totals.
  const tagCourse* h = Header();
  std::string why;
  if (!course_layout::ReadPatch(*patch, block, patch->data.size, h->num3DObjects, h->numStructures, h->numTextures,
                                view, &why)) {
    SetError("patch " + std::to_string(i) + ": " + why);
    return false;
  }
  return true;
}

bool TurfdexManager::GetPositions(course_layout::Positions* positions) {
  std::string why;
  // The header test has to come first, since the next operand reads numSounds through it. It is
  // repeated for the message because the reason is still blank when ReadPositions was not reached.
  if (Header() == nullptr || !course_layout::ReadPositions(m_view, Header()->numSounds, positions, &why)) {
    SetError(Header() == nullptr ? "no course is open" : why);
    return false;
  }
  return true;
}

bool TurfdexManager::GetLights(std::vector<course_layout::StoredLight>* lights) {
  lights->clear();
  // No generic data means no light record, so this returns false without setting an error. A
  // record that exists but cannot be read does set one.
  if (Header() == nullptr || Header()->numGenericData <= 0) {
    return false;
  }
  tagDescriptor* d = m_view.Descriptor(kTableGenericData, 0);
  const BYTE* block = d != nullptr && !d->IsNull() ? EnsureBlock(d) : nullptr;
  std::string why;
  if (block == nullptr || !course_layout::ReadLights(block, d->size, lights, nullptr, &why)) {
    SetError(block == nullptr ? "the light record cannot be read" : why);
    return false;
  }
  return true;
}
