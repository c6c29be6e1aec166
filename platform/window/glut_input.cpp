// freeglut's keyboard and mouse callbacks: key events translated into key codes and typed text,
// mouse events into messages in screen image pixels. While the error dialog shows, presses and
// clicks go to it instead.
//
// Key repeat: the X server is asked for detectable auto-repeat, so a held key gives repeated
// presses without releases between them, as on a PC; the translation repeats the first press's
// code. Where the server cannot, repeats arrive as release and press pairs.
//
// What freeglut loses comes from the X server's own record of the events (x11_key_events):
// the lock keys, the letter key behind Ctrl+H, I and M, and the loss of the keyboard, at which
// the keys still held are forgotten (their releases go to another window) and the program is
// told, instead of being sent releases that it would take for keystrokes (an Alt tap).
#include <GL/freeglut.h>

#include <vector>

#include "platform/window/glut_backend.h"
#include "platform/window/window_backend.h"
#include "platform/window/x11_calls.h"
#include "platform/window/x11_key_events.h"

namespace {

// The window thread's, once per process as the window is: no test reset touches it.
KeyTranslator translator;
bool leftDown = false;

void Deliver(const WindowKeyEvent& event, unsigned long long pressedAt) {
  const TranslatedKey result = translator.Translate(event);
  if (event.down && ErrorDialogShown()) {
    ErrorDialogKey(event.key, event.special, pressedAt);
    return;
  }
  if (result.code == 0) return;
  if (event.down) {
    FeedKeyPress(result.code, result.typed ? &*result.typed : nullptr);
  } else {
    FeedKeyRelease(-result.code);
  }
}

// An event of the server's that freeglut did not report.
void DeliverUnreported(const ServerKeyEvent& server) {
  if (server.kind == ServerKeyEvent::Kind::FocusLost) {
    LoseKeyboard();
    return;
  }
  if (server.lock == ServerKeyEvent::Lock::NoLock) return;
  WindowKeyEvent event;
  event.special = true;
  event.key =
      server.lock == ServerKeyEvent::Lock::CapsLock ? glut_keys::kCapsLock : glut_keys::kScrollLock;
  event.down = server.kind == ServerKeyEvent::Kind::Press;
  Deliver(event, server.pressedAt);
}

void OnKey(bool special, int key, bool down) {
  std::vector<ServerKeyEvent> passedOver;
  ServerKeyEvent server;
  const bool known = XTakeKeyEventFor(down, special, key, passedOver, server);
  for (const ServerKeyEvent& e : passedOver) DeliverUnreported(e);
  WindowKeyEvent event;
  event.special = special;
  event.key = key;
  event.down = down;
  // freeglut counts Caps Lock as Shift here, which is what a Ctrl+letter's case needs.
  event.modifiers = glutGetModifiers();
  event.letterKey = known && server.letterKey;
  Deliver(event, known ? server.pressedAt : kPressedAtUnknown);
}

void OnKeyboard(unsigned char key, int, int) { OnKey(false, key, true); }
void OnKeyboardUp(unsigned char key, int, int) { OnKey(false, key, false); }
void OnSpecial(int key, int, int) { OnKey(true, key, true); }
void OnSpecialUp(int key, int, int) { OnKey(true, key, false); }

void PostMouse(int x, int y) {
  double imageX = 0;
  double imageY = 0;
  WindowToImage(x, y, imageX, imageY);
  FeedMouse(imageX, imageY, leftDown);
}

void OnMouse(int button, int state, int x, int y) {
  if (button != GLUT_LEFT_BUTTON) return;
  const unsigned long long pressedAt = state == GLUT_DOWN ? XTakeLeftButtonPress() : 0;
  if (ErrorDialogShown()) {
    if (state == GLUT_DOWN) ErrorDialogClick(x, y, pressedAt);
    return;
  }
  leftDown = state == GLUT_DOWN;
  PostMouse(x, y);
}

void OnMotion(int x, int y) {
  if (!ErrorDialogShown()) PostMouse(x, y);
}

}  // namespace

void InstallInputCallbacks() {
  glutIgnoreKeyRepeat(0);
  glutKeyboardFunc(OnKeyboard);
  glutKeyboardUpFunc(OnKeyboardUp);
  glutSpecialFunc(OnSpecial);
  glutSpecialUpFunc(OnSpecialUp);
  glutMouseFunc(OnMouse);
  glutMotionFunc(OnMotion);
  glutPassiveMotionFunc(OnMotion);
}

void MakeKeyRepeatDetectable() { XMakeKeyRepeatDetectable(); }

void WatchServerKeyEvents() { XWatchKeyEvents(); }

void ServeUnreportedKeys() {
  std::vector<ServerKeyEvent> unreported;
  XTakeUnreportedKeyEvents(unreported);
  for (const ServerKeyEvent& e : unreported) DeliverUnreported(e);
}

void LoseKeyboard() {
  // A hide loses the focus too: the second loss, with nothing held, tells the program nothing.
  if (!translator.AnyHeld()) return;
  translator.ForgetHeldKeys();
  FeedKeyboardLost();
}
