/*
 * Holds the accumulated excursions of one bar offset of a trade analysis series and reads them
 * from a record; each figure exists in an absolute and a Pct form.
 */
#pragma once
// Accumulated price excursions of one bar offset of a trade analysis series.
#include "asRecordReader.h"

class TasTradeAnalysisRecord {
  public:
    // Each sum has a matching SQ field accumulating the squares of the same quantity.
    double sumHigh = 0, sumSQHigh = 0, sumLow = 0, sumSQLow = 0, sumClose = 0, sumSQClose = 0;
    double sumHighPct = 0, sumSQHighPct = 0, sumLowPct = 0, sumSQLowPct = 0;
    double sumClosePct = 0, sumSQClosePct = 0;
    double maxClose = 0, minClose = 0, maxClosePct = 0, minClosePct = 0;
    int count = 0;

    // Every field is read on its own with a default of 0, so a record missing some keys still
    // loads with zeros in their place.
    void readFromLoader(const TasRecordReader& r) {
        sumHigh = r.real("TARecSumHigh", 0);
        sumSQHigh = r.real("TARecSumSQHigh", 0);
        sumLow = r.real("TARecSumLow", 0);
        sumSQLow = r.real("TARecSumSQLow", 0);
        sumClose = r.real("TARecSumClose", 0);
        sumSQClose = r.real("TARecSumSQClose", 0);
        sumHighPct = r.real("TARecSumHighPct", 0);
        sumSQHighPct = r.real("TARecSumSQHighPct", 0);
        sumLowPct = r.real("TARecSumLowPct", 0);
        sumSQLowPct = r.real("TARecSumSQLowPct", 0);
        sumClosePct = r.real("TARecSumClosePct", 0);
        sumSQClosePct = r.real("TARecSumSQClosePct", 0);
        maxClose = r.real("TARecMaxClose", 0);
        minClose = r.real("TARecMinClose", 0);
        maxClosePct = r.real("TARecMaxClosePct", 0);
        minClosePct = r.real("TARecMinClosePct", 0);
        count = r.integer("TARecCount", 0);
    }
};
