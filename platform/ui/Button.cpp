/*
 * Raises button events from input, gating clicks and presses on IsInteractable and releases on
 * pressed_.
 */
#include "platform/ui/Button.hpp"

namespace platform {

void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::PointerDown() {
    if (!IsInteractable()) return;
    pressed_ = true;
    onPointerDown.Invoke();
}

void Button::PointerUp() {
    if (!pressed_) return;
    // Cleared before the event, so a handler that calls PointerUp again does nothing.
    pressed_ = false;
    onPointerUp.Invoke();
}

}  // namespace platform
