/*
 * Shows two charts side by side: the item bars in an ItemChartPage and the takings per day as a
 * line in a QChartView, the bars getting three parts of the width to the line's two. show hands
 * the bars to the page, keeps the takings and builds a new QChart each time, which replaces the
 * view's chart. picture grabs both halves and paints them onto one image. The constructor ends
 * with clear, so the line view holds an empty chart from the start.
 */
#include "reports/ui/SalesCharts.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <algorithm>

#include "board/ui/ItemChartPage.h"

namespace lanze {

SalesCharts::SalesCharts(QWidget* parent) : QWidget(parent) {
    bars_ = new ItemChartPage(this, SalesSummary::kChartTitle);
    bars_->setObjectName(QStringLiteral("销售量图"));
    line_ = new QChartView(this);
    line_->setObjectName(QStringLiteral("每日营业额"));
    line_->setRenderHint(QPainter::Antialiasing);
    line_->setMinimumWidth(360);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bars_, 3);
    layout->addWidget(line_, 2);
    clear();
}

const QList<ItemQuantity>& SalesCharts::bars() const {
    return bars_->bars();
}

void SalesCharts::show(const QList<ItemQuantity>& bars, const QList<DayTotal>& takings) {
    bars_->show(bars);
    takings_ = takings;
    auto* chart = new QChart;
    chart->setTitle(SalesSummary::kTakingsTitle);
    chart->legend()->hide();
    auto* series = new QLineSeries;
    // Dots only for up to 62 days: a two-month period shows each day's point, a longer one only
    // the line.
    series->setPointsVisible(takings.size() <= 62);
    double top = 0;
    for (const DayTotal& d : takings) {
        const double yuan = d.amount.toDouble();
        // The x value is the day's midnight in milliseconds since the epoch, the unit
        // QDateTimeAxis reads.
        series->append(double(QDateTime(d.day, QTime(0, 0)).toMSecsSinceEpoch()), yuan);
        top = std::max(top, yuan);
    }
    chart->addSeries(series);
    auto* x = new QDateTimeAxis;
    x->setFormat(takings.size() > 62 ? QStringLiteral("yyyy-MM") : QStringLiteral("MM-dd"));
    // One tick per day, within 2 to 6: a single day gets 2 ticks, a 30-day period 6.
    x->setTickCount(std::clamp(int(takings.size()), 2, 6));
    x->setLabelsAngle(-45);
    x->setTruncateLabels(false);
    if (!takings.isEmpty()) {
        x->setRange(QDateTime(takings.first().day, QTime(0, 0)), QDateTime(takings.last().day, QTime(0, 0)));
    }
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    // Ten per cent of room above the top: a top of 500 gives 0 to 550 before nice numbers. With no
    // takings or all zero, the range is 0 to 1, so it never becomes 0 to 0.
    y->setRange(0, top > 0 ? top * 1.1 : 1);
    y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("%g"));
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    // setChart releases the old chart without deleting it, so it is deleted here once the new one
    // is in place.
    QChart* old = line_->chart();
    line_->setChart(chart);
    delete old;
}

QImage SalesCharts::picture() const {
    const QPixmap left = bars_->picture();
    const QPixmap right = line_->grab();
    // As wide as both halves together and as tall as the taller one; the white fill covers what
    // the shorter half leaves.
    QImage out(left.width() + right.width(), std::max(left.height(), right.height()), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawPixmap(0, 0, left);
    painter.drawPixmap(left.width(), 0, right);
    return out;
}

}  // namespace lanze
