// The program's pictures, drawn rather than stored: the icon, the splash
// picture and the tool bar glyphs.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

QPixmap ProgramIcon(int size);
QPixmap SplashPicture(const QSize& size);

// Tool bar glyphs, by button name ("FileOpenBtn", "TSeriesBtn"...).
QIcon ToolGlyph(const QString& button);
