/*
 * A frameless window kept on top, sized 400 by 200 and centred on the primary screen when there is
 * one; each paint draws SplashPicture at the window's size.
 */
#include "app/Splash.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "app/ProgramPicture.h"

TSplashForm::TSplashForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setFixedSize(400, 200);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
}

void TSplashForm::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, SplashPicture(size()));
}
