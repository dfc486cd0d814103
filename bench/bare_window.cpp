// The floor startup.py compares the desktop program with: a Qt Widgets program that shows one
// empty window of the calculator's compact size (4695 x 8835 twips = 313 x 589 px) and nothing
// else. With --text it also shows one label, so the figure includes what any text costs
// (fontconfig).
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Kolvaron"));
    window.setFixedSize(4695 / 15, 8835 / 15);
    if (QApplication::arguments().contains(QStringLiteral("--text"))) {
        auto* label = new QLabel(QStringLiteral("Kühlschmierstoffbehälter"), &window);
        label->move(16, 16);
    }
    window.show();
    return app.exec();
}
