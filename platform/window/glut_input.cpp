// freeglut's keyboard and mouse callbacks: key events translated into key codes and typed text,
// mouse events into messages in screen image pixels. While the error dialog shows, presses and
// clicks go to it instead.
//
// Key repeat: the X server is asked for detectable auto-repeat, so a held key gives repeated
// presses without releases between them, as on a PC; the translation repeats the first press's
// code. Where the server cannot, repeats arrive as release and press pairs.
#include <GL/freeglut.h>

#include "platform/input_feed.h"
#include "platform/key_translation.h"
#include "platform/window/glut_backend.h"
#include "platform/window/x11_calls.h"

namespace {

KeyTranslator translator;
bool leftDown = false;

void OnKey(bool special, int key, bool down) {
  WindowKeyEvent event;
  event.special = special;
  event.key = key;
  event.down = down;
  // freeglut counts Caps Lock as Shift here, which is what a Ctrl+letter's case needs.
  event.modifiers = glutGetModifiers();
  const TranslatedKey result = translator.Translate(event);
  if (down && ErrorDialogShown()) {
    ErrorDialogKey(key, special);
    return;
  }
  if (result.code == 0) return;
  if (down) {
    FeedKeyPress(result.code, result.typed ? &*result.typed : nullptr);
  } else {
    FeedKeyRelease(-result.code);
  }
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
  if (ErrorDialogShown()) {
    if (state == GLUT_DOWN) ErrorDialogClick(x, y);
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
