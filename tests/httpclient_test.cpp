#include "httpclient.h"
#include "peerserver.h"
#include "qtprinters.h"
#include "testhelpers.h"

#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <tuple>
#include <vector>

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
    // Whether an X-Injected header came: no caller sets one, only a value broken across lines could.
    bool injected = false;
};

// A server that records every request to /eco, redirects /velho to /novo and /para?destino=URL to any URL
// (307 keeps the method, 302 does not; &status=N picks the status), answers /ausente with 404, /lento only
// when the server stops and /gotejando one byte every 100 ms for ten seconds; /texto?tipo=... answers
// "a\xe7\x80" with that Content-Type, /gzip-quebrado a gzip body that is not gzip, and /tamanho?bytes=N that
// many bytes, /tamanho-sem-limite the same without a Content-Length.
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
            m_received.injected = request.has_header("X-Injected");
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
            // Until the test ends: only a client that gives up gets an answer before that.
            m_server.pause(std::chrono::minutes(2));
            response.set_content("tarde", "text/plain");
        });
        const auto para = [](const httplib::Request& request, httplib::Response& response) {
            response.set_redirect(request.get_param_value("destino"),
                                  request.has_param("status") ? std::stoi(request.get_param_value("status"))
                                                              : 302);
        };
        m_server.routes().Get("/para", para);
        m_server.routes().Post("/para", para);
        m_server.routes().Put("/para", para);
        m_server.routes().Get("/ciclo", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/ciclo");
        });
        m_server.routes().Get("/gotejando", [this](const httplib::Request&, httplib::Response& response) {
            m_server.trickle(response, std::string(100, 'x'), "text/plain", std::chrono::milliseconds(100));
        });
        m_server.routes().Get("/texto", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content("a\xe7\x80", request.get_param_value("tipo"));
        });
        m_server.routes().Get("/gzip-quebrado", [](const httplib::Request&, httplib::Response& response) {
            // A type the server does not compress by itself, so that the body goes out as it is.
            response.set_header("Content-Encoding", "gzip");
            response.set_content("isto nao e gzip", "application/octet-stream");
        });
        m_server.routes().Get("/tamanho", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(std::string(std::stoul(request.get_param_value("bytes")), 'x'),
                                 "text/plain");
        });
        m_server.routes().Get("/tamanho-sem-limite",
                              [](const httplib::Request& request, httplib::Response& response) {
                                  const size_t bytes = std::stoul(request.get_param_value("bytes"));
                                  response.set_chunked_content_provider(
                                      "text/plain", [bytes](size_t offset, httplib::DataSink& sink) {
                                          if (offset >= bytes) {
                                              sink.done();
                                              return true;
                                          }
                                          const std::string part(std::min<size_t>(4096, bytes - offset), 'x');
                                          return sink.write(part.data(), part.size());
                                      });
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

// The Authorization header goes to the server it was set for, never to another host a redirect names,
// not even when that host sends the request back.
TEST_F(HttpClientTest, CredentialsStayWithTheirServerAcrossRedirects) {
    std::mutex mutex;
    std::vector<std::string> seenElsewhere;
    PeerServer outro("127.0.0.2");
    outro.routes().Get("/eco", [&](const httplib::Request& request, httplib::Response& response) {
        const std::lock_guard lock(mutex);
        seenElsewhere.push_back(request.get_header_value("Authorization"));
        response.set_content("outro", "text/plain");
    });
    outro.routes().Get("/volta", [this](const httplib::Request&, httplib::Response& response) {
        response.set_redirect(m_server.baseUrl() + "/eco");
    });
    outro.start();
    const QString aqui = QString::fromStdString(m_server.baseUrl());
    const QString ali = QString::fromStdString(outro.baseUrl());
    const auto via = [&](const QString& destino) {
        return QUrl(aqui + QStringLiteral("/para?destino=") + QUrl::toPercentEncoding(destino));
    };
    const struct {
        const char* nome;
        QUrl url;
        QByteArray corpo;
        // The requests to this server's /eco and the Authorization of the last.
        int pedidosAqui;
        std::string autorizacaoAqui;
        // The Authorization of each request to the other host's /eco.
        std::vector<std::string> vistosAli;
    } cases[] = {
        {"same server", via(aqui + QStringLiteral("/eco")), "eco", 1, "Basic dXN1YXJpbzpzZWdyZWRv", {}},
        {"another host", via(ali + QStringLiteral("/eco")), "outro", 0, "<nenhum>", {""}},
        {"another host and back", via(ali + QStringLiteral("/volta")), "eco", 1, "", {}},
    };
    m_client.setBasicAuth(QStringLiteral("usuario"), QStringLiteral("segredo"));
    for (const auto& c : cases) {
        {
            const std::lock_guard lock(m_received.mutex);
            m_received.count = 0;
            m_received.authorization = "<nenhum>";
        }
        seenElsewhere.clear();
        const HttpResponse response = m_client.get(c.url);
        EXPECT_TRUE(response.succeeded()) << c.nome << qPrintable(response.failureText());
        EXPECT_EQ(response.body, c.corpo) << c.nome;
        const std::lock_guard lock(m_received.mutex);
        EXPECT_EQ(m_received.count, c.pedidosAqui) << c.nome;
        EXPECT_EQ(m_received.authorization, c.autorizacaoAqui) << c.nome;
        const std::lock_guard lockAli(mutex);
        EXPECT_EQ(seenElsewhere, c.vistosAli) << c.nome;
    }
}

TEST_F(HttpClientTest, RedirectsKeepThePostOnlyWhenTheyAskForIt) {
    const QString eco = QString::fromStdString(m_server.baseUrl()) + QStringLiteral("/eco");
    for (const auto& [status, metodo, corpo] :
         {std::tuple{307, "POST", "a=1"}, std::tuple{308, "POST", "a=1"}, std::tuple{302, "GET", ""},
          std::tuple{303, "GET", ""}}) {
        const QUrl redirecionado(url("/para").toString() + QStringLiteral("?status=%1&destino=").arg(status) +
                                 QUrl::toPercentEncoding(eco));
        ASSERT_TRUE(
            m_client.postForm(redirecionado, {{QStringLiteral("a"), QStringLiteral("1")}}).succeeded())
            << status;
        const std::lock_guard lock(m_received.mutex);
        EXPECT_EQ(m_received.method, metodo) << status;
        EXPECT_EQ(m_received.body, corpo) << status;
    }
}

// A body may carry a password (a login form, a SOAP envelope): a redirect that would send it to another
// scheme, host or port fails the request, naming the servers only, and the other server never hears of
// it. A redirect that drops the body (a POST turned into a GET) may go anywhere.
TEST_F(HttpClientTest, ABodyNeverFollowsARedirectToAnotherServer) {
    struct Visto {
        std::string method;
        std::string body;
    };
    std::mutex mutex;
    std::vector<Visto> vistos;
    const auto registra = [&](const httplib::Request& request, httplib::Response& response) {
        const std::lock_guard lock(mutex);
        vistos.push_back({request.method, request.body});
        response.set_content("outro", "text/plain");
    };
    PeerServer outroHost("127.0.0.2");
    PeerServer outraPorta;
    for (PeerServer* outro : {&outroHost, &outraPorta}) {
        outro->routes().Get("/eco", registra);
        outro->routes().Post("/eco", registra);
        outro->routes().Put("/eco", registra);
        outro->start();
    }
    const QString aqui = QString::fromStdString(m_server.baseUrl());
    const QString hostAli = QString::fromStdString(outroHost.baseUrl());
    const QString portaAli = QString::fromStdString(outraPorta.baseUrl());
    const auto via = [&](int status, const QString& destino) {
        return QUrl(aqui + QStringLiteral("/para?status=%1&destino=").arg(status) +
                    QUrl::toPercentEncoding(destino + QStringLiteral("/eco")));
    };
    const QString recusado =
        QStringLiteral("Redirecionamento de %1 para %2 recusado: o corpo da requisição não é "
                       "reenviado a outro servidor.");
    const QByteArray corpo = "grant_type=password&username=operador&password=segredo";
    const struct {
        const char* nome;
        QByteArray metodo;
        int status;
        QString destino;
        QString erro;
        // What the other server received: the method of each request, with the body it carried.
        std::vector<std::string> recebidos;
    } cases[] = {
        {"307 to another host", "POST", 307, hostAli, recusado.arg(aqui, hostAli), {}},
        {"308 to another host", "POST", 308, hostAli, recusado.arg(aqui, hostAli), {}},
        {"307 to another port", "POST", 307, portaAli, recusado.arg(aqui, portaAli), {}},
        {"302 keeps a PUT and its body", "PUT", 302, hostAli, recusado.arg(aqui, hostAli), {}},
        {"302 turns a POST into a GET", "POST", 302, hostAli, {}, {"GET "}},
        {"303 turns a POST into a GET", "POST", 303, hostAli, {}, {"GET "}},
    };
    for (const auto& c : cases) {
        {
            const std::lock_guard lock(mutex);
            vistos.clear();
        }
        const HttpResponse response =
            m_client.send(c.metodo, via(c.status, c.destino), corpo, "application/x-www-form-urlencoded");
        EXPECT_EQ(response.error, c.erro) << c.nome;
        EXPECT_FALSE(response.error.contains(QStringLiteral("segredo"))) << c.nome;
        const std::lock_guard lock(mutex);
        std::vector<std::string> recebidos;
        for (const Visto& visto : vistos)
            recebidos.push_back(visto.method + ' ' + visto.body);
        EXPECT_EQ(recebidos, c.recebidos) << c.nome;
    }
    // The same server may still have the body back.
    ASSERT_TRUE(
        m_client.send("POST", via(307, aqui), corpo, "application/x-www-form-urlencoded").succeeded());
    const std::lock_guard lock(m_received.mutex);
    EXPECT_EQ(m_received.body, corpo.toStdString());
}

// A header value is one line: a line break (or any other control character) would let a value from the
// outside (a token, a parameter) add headers of its own. The request fails before anything is sent, and
// the message names the header, never its value.
TEST_F(HttpClientTest, AHeaderValueWithAControlCharacterIsRefusedBeforeAnythingIsSent) {
    const QString servidor = QString::fromStdString(m_server.baseUrl());
    const struct {
        const char* nome;
        std::function<void(HttpClient&)> prepara;
        QString erro;
    } cases[] = {
        {"token with CR LF", [](HttpClient& c) { c.setBearerToken(QStringLiteral("abc\r\nX-Injected: 1")); },
         QStringLiteral("Authorization")},
        {"token with LF", [](HttpClient& c) { c.setBearerToken(QStringLiteral("abc\nX-Injected: 1")); },
         QStringLiteral("Authorization")},
        {"parameter with CR", [](HttpClient& c) { c.setHeader("grupo", "7\rX-Injected: 1"); },
         QStringLiteral("grupo")},
        {"parameter with NUL", [](HttpClient& c) { c.setHeader("cnpj", QByteArray("1\0X", 3)); },
         QStringLiteral("cnpj")},
        {"parameter with DEL", [](HttpClient& c) { c.setHeader("cnpj", "1\x7f"); }, QStringLiteral("cnpj")},
    };
    for (const auto& c : cases) {
        HttpClient client;
        c.prepara(client);
        const HttpResponse response = client.get(url("/eco"));
        EXPECT_EQ(response.error,
                  QStringLiteral("O valor do cabeçalho %1 tem quebra de linha ou outro caractere "
                                 "de controle; nada foi enviado a %2.")
                      .arg(c.erro, servidor))
            << c.nome;
        const std::lock_guard lock(m_received.mutex);
        EXPECT_EQ(m_received.count, 0) << c.nome;
        EXPECT_FALSE(m_received.injected) << c.nome;
    }
    // A tab is a blank like any other.
    m_client.setHeader("encode", "a\tb");
    ASSERT_TRUE(m_client.get(url("/eco")).succeeded());
    const std::lock_guard lock(m_received.mutex);
    EXPECT_EQ(m_received.encode, "a\tb");
}

TEST_F(HttpClientTest, ARedirectLoopEndsWithAnError) {
    const HttpResponse response = m_client.get(url("/ciclo"));
    EXPECT_FALSE(response.succeeded());
    EXPECT_EQ(response.error, QStringLiteral("Redirecionamentos demais a partir de %1")
                                  .arg(QString::fromStdString(m_server.baseUrl())));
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
    QUrl lento = url("/lento?chave=segredo-da-consulta");
    lento.setUserInfo(QStringLiteral("operador:senha-do-operador"));
    const HttpResponse response = m_client.get(lento);
    EXPECT_EQ(response.status, 0);
    EXPECT_EQ(response.error, QStringLiteral("Tempo limite de 200 ms esgotado aguardando resposta de %1")
                                  .arg(QString::fromStdString(m_server.baseUrl())));
    EXPECT_EQ(response.failureText(), response.error);
}

// A server that sends a byte now and then is never silent: the deadline ends the request all the same,
// long before the server would have finished.
TEST_F(HttpClientTest, ATricklingServerEndsAtTheDeadline) {
    m_client.setTimeout(300);
    m_client.setDeadline(700);
    const HttpResponse response = m_client.get(url("/gotejando"));
    EXPECT_EQ(response.status, 0);
    EXPECT_EQ(response.error, QStringLiteral("Tempo limite de 700 ms esgotado aguardando resposta de %1")
                                  .arg(QString::fromStdString(m_server.baseUrl())));
}

TEST_F(HttpClientTest, ABodyThatCannotBeDecompressedIsAFailure) {
    const HttpResponse response = m_client.get(url("/gzip-quebrado"));
    EXPECT_FALSE(response.succeeded());
    EXPECT_EQ(response.status, 0);
    EXPECT_TRUE(response.body.isEmpty());
    EXPECT_TRUE(response.error.startsWith(
        QStringLiteral("Falha ao ler a resposta de %1: ").arg(QString::fromStdString(m_server.baseUrl()))))
        << qPrintable(response.error);
}

TEST_F(HttpClientTest, ABodyOverTheLimitIsRefused) {
    m_client.setMaxBodySize(10000);
    const QString refused = QStringLiteral("A resposta de %1 excede o limite de 10000 bytes")
                                .arg(QString::fromStdString(m_server.baseUrl()));
    const struct {
        const char* caminho;
        QString erro;
    } cases[] = {
        {"/tamanho?bytes=10000", {}},
        {"/tamanho?bytes=10001", refused},
        {"/tamanho-sem-limite?bytes=10000", {}},
        {"/tamanho-sem-limite?bytes=10001", refused},
        {"/tamanho-sem-limite?bytes=5000000", refused},
    };
    for (const auto& c : cases) {
        const HttpResponse response = m_client.get(url(c.caminho));
        EXPECT_EQ(response.error, c.erro) << c.caminho;
        EXPECT_EQ(response.body.size(), c.erro.isEmpty() ? 10000 : 0) << c.caminho;
    }
}

TEST_F(HttpClientTest, TheBodyIsReadInItsDeclaredCharset) {
    const struct {
        const char* tipo;
        QString texto;
    } cases[] = {
        {"text/plain", QStringLiteral("a\ufffd\ufffd")},
        {"text/xml; charset=utf-8", QStringLiteral("a\ufffd\ufffd")},
        {"text/xml; charset=ISO-8859-1", QStringLiteral("a\u00e7\u0080")},
        {"text/xml;charset=\"windows-1252\"", QStringLiteral("a\u00e7\u20ac")},
        {"text/xml; Charset=Windows-1252; format=x", QStringLiteral("a\u00e7\u20ac")},
    };
    for (const auto& c : cases) {
        const HttpResponse response = m_client.get(
            QUrl(url("/texto").toString() + QStringLiteral("?tipo=") + QUrl::toPercentEncoding(c.tipo)));
        ASSERT_TRUE(response.succeeded()) << c.tipo;
        EXPECT_EQ(response.text(), c.texto) << c.tipo;
    }
    const HttpResponse desconhecido = m_client.get(QUrl(url("/texto").toString() + QStringLiteral("?tipo=") +
                                                        QUrl::toPercentEncoding("text/xml; charset=x-nada")));
    EXPECT_EQ(errorText([&] { desconhecido.text(); }),
              QStringLiteral("Conjunto de caracteres desconhecido na resposta: x-nada"));
}

// Error texts name the server only: what the address carries besides (a user and password, a key in the
// query) never reaches a message.
TEST_F(HttpClientTest, ARefusedConnectionIsNamedAsSuch) {
    QUrl closed = url("/eco?chave=segredo-da-consulta");
    closed.setUserInfo(QStringLiteral("operador:senha-do-operador"));
    m_server.stop();
    const HttpResponse response = m_client.get(closed);
    EXPECT_EQ(response.status, 0);
    EXPECT_EQ(response.error,
              QStringLiteral("Conexão recusada por %1").arg(QString::fromStdString(m_server.baseUrl())));
}

} // namespace
