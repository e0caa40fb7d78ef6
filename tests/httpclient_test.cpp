#include "httpclient.h"
#include "peerserver.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// What the server saw of the last request.
struct Received {
    std::mutex mutex;
    int count = 0;
    std::string method;
    std::string authorization;
    std::string contentType;
    std::string encode;
    std::string body;
    std::map<std::string, std::string> params;
};

// A server that records every request to /eco, redirects /velho to /novo, answers /ausente with 404 and
// /lento only after five seconds.
class HttpClientTest : public testing::Test {
protected:
    void SetUp() override {
        const auto eco = [this](const httplib::Request& request, httplib::Response& response) {
            const std::lock_guard lock(m_received.mutex);
            ++m_received.count;
            m_received.method = request.method;
            m_received.authorization = request.get_header_value("Authorization");
            m_received.contentType = request.get_header_value("Content-Type");
            m_received.encode = request.get_header_value("encode");
            m_received.body = request.body;
            m_received.params.clear();
            for (const auto& [name, value] : request.params)
                m_received.params[name] = value;
            response.set_content("eco", "text/plain");
        };
        m_server.routes().Get("/eco", eco);
        m_server.routes().Post("/eco", eco);
        m_server.routes().Get("/velho", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/novo");
        });
        m_server.routes().Get("/novo", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("novo", "text/plain");
        });
        m_server.routes().Get("/ausente", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("não achei", "text/plain; charset=utf-8");
        });
        m_server.routes().Get("/lento", [this](const httplib::Request&, httplib::Response& response) {
            m_server.pause(std::chrono::seconds(5));
            response.set_content("tarde", "text/plain");
        });
        m_server.start();
    }

    QUrl url(const char* path) const {
        return QUrl(QString::fromStdString(m_server.baseUrl()) + QLatin1String(path));
    }

    Received m_received;
    PeerServer m_server;
    HttpClient m_client;
};

TEST_F(HttpClientTest, BasicAuthenticationGoesWithTheFirstRequestInUtf8) {
    m_client.setBasicAuth(QStringLiteral("usuário"), QStringLiteral("señha:1"));
    const HttpResponse response = m_client.get(url("/eco"));
    EXPECT_TRUE(response.succeeded());
    EXPECT_EQ(response.body, QByteArrayLiteral("eco"));
    const std::lock_guard lock(m_received.mutex);
    EXPECT_EQ(m_received.count, 1);
    EXPECT_EQ(m_received.authorization, "Basic dXN1w6FyaW86c2XDsWhhOjE=");
}

TEST_F(HttpClientTest, BearerTokenReplacesBasicAuthenticationAndExtraHeadersGoAlong) {
    m_client.setBasicAuth(QStringLiteral("u"), QStringLiteral("p"));
    m_client.setBearerToken(QStringLiteral("abc.def"));
    m_client.setHeader(QByteArrayLiteral("encode"), QByteArrayLiteral("false"));
    m_client.setHeader(QByteArrayLiteral("Encode"), QByteArrayLiteral("true"));
    ASSERT_TRUE(m_client.get(url("/eco")).succeeded());
    const std::lock_guard lock(m_received.mutex);
    EXPECT_EQ(m_received.authorization, "Bearer abc.def");
    EXPECT_EQ(m_received.encode, "true");
}

TEST_F(HttpClientTest, FormBodyPercentEncodesEveryNameAndValue) {
    const QList<FormField> fields = {{QStringLiteral("a+b"), QStringLiteral("1&2")},
                                     {QStringLiteral("c=d"), QStringLiteral("x y")},
                                     {QStringLiteral("ação"), QStringLiteral("é!~*")}};
    ASSERT_TRUE(m_client.postForm(url("/eco"), fields).succeeded());
    const std::lock_guard lock(m_received.mutex);
    EXPECT_EQ(m_received.method, "POST");
    EXPECT_EQ(m_received.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(m_received.body, "a%2Bb=1%262&c%3Dd=x%20y&a%C3%A7%C3%A3o=%C3%A9%21~%2A");
    // The server reads back exactly what was sent.
    const std::map<std::string, std::string> expected = {{"a+b", "1&2"}, {"c=d", "x y"}, {"ação", "é!~*"}};
    EXPECT_EQ(m_received.params, expected);
}

TEST_F(HttpClientTest, JsonBodyIsSentAsIs) {
    const QByteArray json = QStringLiteral(R"({"nome":"José","itens":[1,2]})").toUtf8();
    ASSERT_TRUE(m_client.postJson(url("/eco"), json).succeeded());
    const std::lock_guard lock(m_received.mutex);
    EXPECT_EQ(m_received.contentType, "application/json; charset=utf-8");
    EXPECT_EQ(m_received.body, json.toStdString());
}

TEST_F(HttpClientTest, RedirectsAreFollowed) {
    const HttpResponse response = m_client.get(url("/velho"));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, QByteArrayLiteral("novo"));
}

TEST_F(HttpClientTest, AnErrorStatusIsAnAnswerWithItsBody) {
    const HttpResponse response = m_client.get(url("/ausente"));
    EXPECT_EQ(response.status, 404);
    EXPECT_TRUE(response.error.isEmpty());
    EXPECT_FALSE(response.succeeded());
    EXPECT_EQ(QString::fromUtf8(response.body), QStringLiteral("não achei"));
    EXPECT_EQ(response.failureText(), QStringLiteral("Erro HTTP 404 Not Found"));
}

TEST_F(HttpClientTest, ASilentServerEndsInATimeOutText) {
    m_client.setTimeout(200);
    QElapsedTimer timer;
    timer.start();
    const HttpResponse response = m_client.get(url("/lento"));
    EXPECT_LT(timer.elapsed(), 600);
    EXPECT_EQ(response.status, 0);
    EXPECT_EQ(response.error, QStringLiteral("Tempo limite de 200 ms esgotado aguardando resposta de %1")
                                  .arg(QString::fromStdString(m_server.baseUrl())));
    EXPECT_EQ(response.failureText(), response.error);
}

TEST_F(HttpClientTest, ARefusedConnectionIsNamedAsSuch) {
    const QUrl closed = url("/eco");
    m_server.stop();
    const HttpResponse response = m_client.get(closed);
    EXPECT_EQ(response.status, 0);
    EXPECT_EQ(response.error,
              QStringLiteral("Conexão recusada por %1").arg(QString::fromStdString(m_server.baseUrl())));
}

} // namespace
