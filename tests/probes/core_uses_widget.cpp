// A core file that uses a widget: it must not build against lanze_core (test core_refuses_widgets).
#include <QWidget>

int main() {
    return QWidget().isVisible() ? 1 : 0;
}
