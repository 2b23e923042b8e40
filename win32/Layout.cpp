#include "Layout.h"

#include <linkcoder/FormDescription.h>

using linkcoder::form::Control;
using linkcoder::form::kControls;
using linkcoder::form::kPopupMenus;

namespace {

constexpr int kFirstId = 100;

const Control* Find(std::string_view name) {
  for (const Control& control : kControls) {
    if (control.name == name) return &control;
  }
  return nullptr;
}

}  // namespace

int ControlId(std::string_view name) {
  for (std::size_t i = 0; i < kControls.size(); ++i) {
    if (kControls[i].name == name) return kFirstId + static_cast<int>(i);
  }
  for (std::size_t i = 0; i < kPopupMenus.size(); ++i) {
    if (kPopupMenus[i].item == name) return kFirstId + static_cast<int>(kControls.size() + i);
  }
  return 0;
}

// Win32 has no use for group boxes as parents (their children's clicks would
// go to the box), so a child's place is moved into the window's client area.
RECT PlaceInWindow(const Control& control, UINT dpi) {
  LONG left = control.left;
  LONG top = control.top;
  for (const Control* parent = Find(control.parent); parent != nullptr;
       parent = Find(parent->parent)) {
    left += parent->left;
    top += parent->top;
  }
  return {Scaled(left, dpi), Scaled(top, dpi), Scaled(left + control.width, dpi),
          Scaled(top + control.height, dpi)};
}
