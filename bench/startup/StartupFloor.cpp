// The floor of the toolkit: the smallest Qt Widgets program with the same
// window as Kavrel's (a menu bar of five popups over a white area of the
// drawing area's size), and nothing else. Its result item (確認 → 計算結果)
// paints the smallest stand-in for the result table: the blue panel and ten
// rows of seven digits in Qt's default font.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QWidget>

#include "display/DrawingArea.h"

namespace {

class WhiteArea : public QWidget {
 public:
  WhiteArea() { setFixedSize(kavrel::kDrawingAreaWidth, kavrel::kDrawingAreaHeight); }

  void ShowPanel() {
    panel_ = true;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!panel_) return;
    painter.fillRect(QRect(20, 30, 272, 256), QColor(0, 0, 255));
    painter.setPen(Qt::white);
    for (int row = 0; row < 10; ++row)
      painter.drawText(QPoint(178, 64 + 20 * row), QStringLiteral("1234567"));
  }

 private:
  bool panel_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QString::fromUtf8("相続税額: [無題]"));
  auto* area = new WhiteArea;
  QMenuBar* bar = window.menuBar();
  QMenu* file = bar->addMenu(QString::fromUtf8("ﾌｧｲﾙ(&F)"));
  for (const char* item : {"新規作成(&N)", "オープン(&O)", "保管(&S)", "新規保管(&A)"}) {
    file->addAction(QString::fromUtf8(item));
  }
  file->addSeparator();
  file->addAction(QString::fromUtf8("終了(&X)"), &window, &QWidget::close);
  bar->addMenu(QString::fromUtf8("入力(&I)"))->addAction(QString::fromUtf8("前提条件(&E)"));
  bar->addMenu(QString::fromUtf8("確認(&D)"))
      ->addAction(QString::fromUtf8("計算結果(&W)"), area, &WhiteArea::ShowPanel);
  bar->addMenu(QString::fromUtf8("ｸﾞﾗﾌ(&G)"))->addAction(QString::fromUtf8("総合グラフ(&T)"));
  bar->addMenu(QString::fromUtf8("ﾍﾙﾌﾟ(&H)"))->addAction(QString::fromUtf8("Kavrelについて(&A)"));
  window.setCentralWidget(area);
  window.move(0, 0);
  window.show();
  return app.exec();
}
