#pragma once

#include "Pages.h"
#include "Session.h"

// The roads that the run takes through the client, each from its start to its end.
struct Road {
    QString name;
    void (*run)(Session& session, const Pages& pages);
};

const QList<Road>& roads();
