// The canvas's side of the companion link: link start, recognition, commit
// and association requests, and the module's answers.
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include "imehwregionlabel.h"
#include "typing_stamp.h"

// The two manners go out in requests as "recogManner" and are compared with the same parameter of
// the answers, so each canvas can tell its own answers from the other's.
const char* const ImeHWRegionLabel::kClientName = "wenloraSpecificHwr";
const char* const ImeHWRegionLabel::kSingleManner = "4096";
const char* const ImeHWRegionLabel::kLineManner = "8193";

void ImeHWRegionLabel::startLink() {
    link = GrpcClient::GetImeGrpcClientMgrI();
    // Shared by all canvases: the first one initialises the link and registers the client name,
    // later ones only add themselves as observers.
    static bool started = false;
    if (!started) {
        started = true;
        link->GlobalInitalizeGrpc();
        link->NewGrpcClient(kClientName);
    }
    link->setNotify(this);
}

QString ImeHWRegionLabel::recognitionManner() const {
    return QLatin1String(backgroundStyle == 0 ? kSingleManner : kLineManner);
}

// A stroke pressed at (5,6) and released at (7,8) gives {"points": [{"x":5, "y":6},{"x":7,
// "y":8},{"x":-1,"y":-1}]}; no points give an empty array.
QString ImeHWRegionLabel::pointsText(const QVector<ImeMousePointPtr>& points) {
    QStringList items;
    for (const ImeMousePointPtr& p : points) {
        QString item = QStringLiteral("{\"x\":%1, \"y\":%2}").arg(p->x).arg(p->y);
        if (p->end) item += QStringLiteral(",{\"x\":-1,\"y\":-1}");
        items << item;
    }
    return QStringLiteral("{\"points\": [") + items.join(QLatin1Char(',')) + QStringLiteral("]}");
}

void ImeHWRegionLabel::send(const char* command, ImeGrpcParam params, const QString& payload) {
    ImeParamsBody body(kClientName, command, params, payload.toStdString(), false, 0, std::string(), false);
    link->AsyncSendData(body);
}

void ImeHWRegionLabel::invokeEngine() {
    strokeEndTimer.stop();  // every stroke goes in this request
    strokesPending = false;
    followUpsOf.clear();  // the user writes on: no follow-ups of the last word now
    // While this is set, HWOperator ignores "association"; clearing it lets the fresh result ask
    // for its associated words.
    associationRound = false;
    emit triggerAssociation(false);
    // Exactly 300 points still go offline; 301 is the first size sent online.
    if (backgroundStyle != 0 && points.size() > kOnlineThreshold) {
        // Must come before the request: setHighLight works out bandTop and bandBottom, which a
        // full online request sends as its area. While the shades are showing it keeps the earlier
        // band.
        setHighLight(true);
        invokeOnlineEngine();
        return;
    }
    if (backgroundStyle != 0) setHighLight(false);
    invokeOfflineEngine();
}

// Sends every point each time, even an empty list after the last stroke was taken back, and counts
// the request so that a double click waits for its answer.
void ImeHWRegionLabel::invokeOfflineEngine() {
    qDebug() << "invokeOfflineEngine, point sizes=" << points.size();
    ++recognitionsInFlight;
    send("process", {{"recogManner", recognitionManner().toStdString()}}, pointsText(points));
}

void ImeHWRegionLabel::invokeOnlineEngine() {
    ImeGrpcParam params{{"recogManner", recognitionManner().toStdString()}, {"online", "1"}};
    QString payload;
    if (fullRecognition) {
        qDebug() << "invokeOnlineEngine, point sizes=" << points.size();
        // Later requests carry only new points, which can add to the writing but not remove any;
        // taking back a stroke, clearing or committing therefore sets the flag again.
        fullRecognition = false;
        params["left"] = "0";
        params["top"] = std::to_string(bandTop);
        params["right"] = std::to_string(width());
        params["bottom"] = std::to_string(bandBottom);
        payload = pointsText(points);
    } else {
        qDebug() << "invokeOnlineEngine, point sizes=" << newPoints.size();
        payload = pointsText(newPoints);
    }
    // A full request has covered these points too, so both branches empty the list; otherwise the
    // next incremental request would send them twice.
    newPoints.clear();
    ++recognitionsInFlight;
    send("process", params, payload);
}

void ImeHWRegionLabel::association(QString text) {
    if (text.isEmpty()) {
        qDebug() << "on screen text is null, association ignore";
        return;
    }
    // Blocks further "association" operations until invokeEngine starts a new recognition.
    associationRound = true;
    emit triggerAssociation(true);
    send("wordAssociation", {{"recogManner", recognitionManner().toStdString()}}, text);
}

void ImeHWRegionLabel::notifyOnScreen(QString text) {
    if (text.isEmpty()) {
        qDebug() << "on screen text is null, ignore";
        return;
    }
    qDebug().noquote() << "on screen:" << text;
    // The text travels in "str", not in the payload, and onResponse reads it from there to tell
    // which commit was answered.
    send("commit", {{"str", text.toStdString()}}, QString());
}

// Fills `results` only when it returns Results. A top-level array is NoObject, while an object
// whose "results" is missing or not an array is Malformed.
ImeHWRegionLabel::AnswerShape ImeHWRegionLabel::parseResults(const std::string& data, QVariantList& results) {
    // The module answers a recognition without candidates with the JSON null
    // (which QJsonDocument does not parse): the pages then show none.
    if (QByteArray::fromStdString(data).trimmed() == "null") {
        results.clear();
        return AnswerShape::Results;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(data), &error);
    if (error.error != QJsonParseError::NoError) return AnswerShape::Malformed;
    if (!doc.isObject()) return AnswerShape::NoObject;
    const QJsonValue list = doc.object().value(QStringLiteral("results"));
    if (!list.isArray()) return AnswerShape::Malformed;
    results = list.toArray().toVariantList();
    return AnswerShape::Results;
}

void ImeHWRegionLabel::onNotify(ImeParamsBody& body) {
    const std::string* manner = body.param("recogManner");
    if (!manner) {
        qDebug() << "not found recogManner";
        return;
    }
    // Read once, so the manner check and the choice of signal below agree.
    const bool single = backgroundStyle == 0;
    if (*manner != (single ? kSingleManner : kLineManner)) return;  // the other canvas's answer
    qDebug().noquote() << "ImeHWRegionLabel::onNotify | peername:" + QString::fromStdString(body.clientname) +
                              " ,cmd: " + QString::fromStdString(body.command);
    if (body.clientname != "wenlora" || (body.command != "process" && body.command != "wordAssociation")) return;

    QVariantList results;
    const AnswerShape shape = parseResults(body.data, results);
    if (shape == AnswerShape::Malformed) qDebug().noquote() << "json parse fail <<" << QString::fromStdString(body.data);
    if (shape != AnswerShape::Results) {
        // An unusable answer still ends its request; without this a waiting double click would
        // hang until answerWaitTimer gives up on it.
        if (body.command == "process") emit recognitionAnswered();
        return;
    }
    if (single)
        emit single_word_callback(results);
    else
        emit multi_word_callback(results);
    if (body.command == "process") emit recognitionAnswered();
}

void ImeHWRegionLabel::onResponse(ImeParamsBody& body) {
    const std::string* manner = body.param("recogManner");
    if (body.command == "process" && manner && *manner == recognitionManner().toStdString()) emit recognitionAnswered();
    // Any other error code of a commit falls through to grpc_response below.
    if (typing::isCommitAnswer(body) && (body.errcode == 0 || body.errcode == typing::kErrNotTyped)) {
        const std::string* text = body.param("str");
        const QString committed = QString::fromStdString(text ? *text : std::string());
        // Both canvases emit this; onCommitAnswered compares the text with followUpsOf, so a
        // canvas not waiting for that word ignores it.
        emit commitAnswered(committed, body.errcode == 0);
        // Both canvases hear it; one notice is enough.
        if (body.errcode != 0 && backgroundStyle == 0) emit commitNotTyped(committed);
        return;
    }
    if (body.errcode == 0) return;
    qDebug().noquote() << "grpc response errorinfo,errcode=" + QString::number(body.errcode) +
                              ",errstr:" + QString::fromStdString(body.errstr);
    emit grpc_response(body.errcode);
}

void ImeHWRegionLabel::onConnect(std::string) {}

// A lost link changes no state here; a commit still waiting for an answer is ended by
// answerWaitTimer.
void ImeHWRegionLabel::onDisConnect(std::string) {}
