#pragma once
// How the desktop knows the program: the desktop entry it belongs to (the taskbar groups its
// windows under that entry's name and icon) and the icon its windows carry. Window captions
// stay exactly the screens' own.

class QGuiApplication;

void setDesktopIdentity(QGuiApplication& application);
