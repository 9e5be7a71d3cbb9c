/*
 * Paints a fixed login backdrop: a vertical gradient, a polyline mark with a title and subtitle,
 * and three field labels at fixed pixel positions.
 */
#include "gui/login/login_background.h"

#include <QLinearGradient>
#include <QPainter>

#include "gui/platform/fonts.h"

namespace pex {

void LoginBackground::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);

  QLinearGradient sky(0, 0, 0, height());
  sky.setColorAt(0.0, QColor(38, 52, 104));
  // The stops at 0.32 and 0.33 are one hundredth apart, giving a near-hard edge between the dark
  // band and the light part below it; at 300 px height it falls between 96 and 99 px.
  sky.setColorAt(0.32, QColor(64, 84, 150));
  sky.setColorAt(0.33, QColor(236, 239, 246));
  sky.setColorAt(1.0, QColor(214, 220, 234));
  p.fillRect(rect(), sky);

  // The mark: a rising line over the title.
  p.setPen(QPen(QColor(255, 196, 64), 3));
  p.drawPolyline(QPolygon({{22, 44}, {40, 30}, {54, 36}, {76, 18}, {96, 24}, {120, 8}}));
  p.setPen(Qt::white);
  p.setFont(GulimPixels(26, true));
  p.drawText(QRect(20, 30, 220, 50), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Kivo Pex"));
  p.setFont(GulimPixels(12));
  p.setPen(QColor(210, 218, 240));
  p.drawText(QRect(22, 80, 300, 16), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("실시간 매매신호 서비스"));

  p.setPen(QColor(40, 48, 80));
  p.setFont(GulimPixels(13, true));
  // The labels share one left edge and are centred vertically in rectangles of fixed pixel height.
  const int label_left = 70;
  p.drawText(QRect(label_left, 116, 80, 24), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("아이디"));
  p.drawText(QRect(label_left, 147, 80, 22), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("비밀번호"));
  p.drawText(QRect(label_left, 176, 80, 21), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("접속서버"));
}

}  // namespace pex
