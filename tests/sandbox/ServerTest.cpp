// The sandbox servers over real loopback connections: open and protected routes, recording, fault switches,
// content coding, uploads and HTTPS.

#include "sandbox/SelfSignedCertificate.h"
#include "tests/sandbox/Fetch.h"
#include "tests/sandbox/SandboxFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <future>
#include <sstream>

using namespace SandboxTest;
using nlohmann::json;

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string PhotoForm(const std::string& jpeg, const std::vector<std::string>& textParts,
                      const std::string& photoType = "image/jpeg") {
    std::string body = "--XyZ\r\nContent-Disposition: form-data\r\nContent-Type: " + photoType +
                       "\r\nX-Photo-Reference: ref 1\r\n\r\n" + jpeg + "\r\n";
    for (const auto& text : textParts)
        body += "--XyZ\r\nContent-Disposition: form-data\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + text +
                "\r\n";
    return body + "--XyZ--\r\n";
}

class SandboxServerTest : public testing::Test {
protected:
    SandboxServerTest() : options_(TestOptions()), host_(options_) {}

    std::string Kvar(const std::string& path) const { return host_.KvarRoot() + "/" + path; }
    std::string Cargomind(const std::string& path) const { return host_.CargomindRoot() + "/" + path; }

    std::string Login(const std::string& url) {
        const auto response = Fetch({.Method = "POST",
                                     .Url = url,
                                     .Headers = {"Content-Type: application/json"},
                                     .Body = json{{"FirstText", UserName}, {"SecondText", Password}}.dump()});
        EXPECT_EQ(response.Status, 200) << response.Body;
        return json::parse(response.Body).at("FirstText").get<std::string>();
    }

    FetchResponse Authorized(std::string method, std::string url, const std::string& token,
                             std::optional<std::string> body = std::nullopt,
                             std::vector<std::string> headers = {}) {
        headers.push_back("Authorization: Bearer " + token);
        return Fetch({.Method = std::move(method), .Url = std::move(url), .Headers = headers, .Body = std::move(body)});
    }

    Sandbox::SandboxOptions options_;
    Sandbox::SandboxHost host_;
};

TEST_F(SandboxServerTest, ReachabilityAndLoginsAreOpenEverythingElseNeedsAToken) {
    EXPECT_EQ(Fetch({.Url = Kvar("ping")}).Status, 200);
    EXPECT_EQ(Fetch({.Url = Cargomind("ping")}).Status, 200);
    EXPECT_EQ(Fetch({.Url = Cargomind("status")}).Status, 200);

    const auto refused = Fetch({.Url = Kvar("items")});
    EXPECT_EQ(refused.Status, 401);
    EXPECT_EQ(refused.Header("WWW-Authenticate"), "Bearer");
    EXPECT_EQ(Authorized("GET", Kvar("items"), "not-a-token").Status, 401);

    const std::string token = Login(Kvar("account/login"));
    const auto items = Authorized("GET", Kvar("items"), token);
    EXPECT_EQ(items.Status, 200);
    EXPECT_TRUE(json::parse(items.Body).is_array());
    EXPECT_EQ(Fetch({.Url = Kvar("items"), .Headers = {"Authorization: bearer " + token}}).Status, 200);
    // Each server knows only the tokens it issued.
    EXPECT_EQ(Authorized("GET", Cargomind("records/1"), token).Status, 401);
}

TEST_F(SandboxServerTest, LoginAnswersTokenAndDisplayTextOrRefuses) {
    const auto response = Fetch({.Method = "POST",
                                 .Url = Cargomind("auth/login"),
                                 .Body = json{{"FirstText", UserName}, {"SecondText", Password}}.dump()});
    ASSERT_EQ(response.Status, 200);
    const auto body = json::parse(response.Body);
    EXPECT_EQ(body.at("SecondText"), DisplayText);
    EXPECT_EQ(body.at("FirstText").get<std::string>().size(), 64u);

    const std::string refusals[] = {
        json{{"FirstText", UserName}, {"SecondText", "wrong"}}.dump(),
        json{{"FirstText", UserName}, {"SecondText", nullptr}}.dump(),
        json{{"FirstText", "nobody"}, {"SecondText", Password}}.dump(),
    };
    for (const auto& body : refusals)
        EXPECT_EQ(Fetch({.Method = "POST", .Url = Kvar("account/login"), .Body = body}).Status, 401) << body;
    EXPECT_EQ(Fetch({.Method = "POST", .Url = Kvar("account/login"), .Body = "[1"}).Status, 400);
    EXPECT_EQ(Fetch({.Method = "POST", .Url = Kvar("account/login"), .Body = R"({"FirstText": 5})"}).Status, 400);
}

TEST_F(SandboxServerTest, SendUserNameTellsWhetherTheUserIsKnown) {
    auto send = [&](const char* name) {
        return Fetch({.Method = "POST",
                      .Url = Kvar("account/username"),
                      .Body = json{{"FirstText", name}, {"SecondText", nullptr}}.dump()})
            .Body;
    };
    EXPECT_EQ(send(UserName), "true");
    EXPECT_EQ(send("nobody"), "false");
}

TEST_F(SandboxServerTest, RecordsEveryRequestAsSent) {
    const auto sent = std::chrono::steady_clock::now();
    Fetch({.Method = "PUT", .Url = Kvar("periods/request?x=1"), .Headers = {"X-One: 1", "X-Two: two"}, .Body = "{}"});
    ASSERT_TRUE(host_.Kvar().WaitForRequests(1, std::chrono::seconds(5)));
    const auto requests = host_.Kvar().Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Method, "PUT");
    EXPECT_EQ(requests[0].Target, "/api/periods/request?x=1");
    EXPECT_EQ(requests[0].Path(), "/api/periods/request");
    EXPECT_EQ(requests[0].Header("x-one"), "1");
    EXPECT_EQ(requests[0].Header("X-Two"), "two");
    EXPECT_EQ(requests[0].Body, "{}");
    EXPECT_GE(requests[0].ReceivedAt, sent);
    EXPECT_LE(requests[0].ReceivedAt, std::chrono::steady_clock::now());
    EXPECT_TRUE(host_.Cargomind().Requests().empty());
    host_.Kvar().ClearRequests();
    EXPECT_TRUE(host_.Kvar().Requests().empty());
}

TEST_F(SandboxServerTest, KvarRoutes) {
    const std::string token = Login(Kvar("account/login"));
    EXPECT_EQ(json::parse(Authorized("GET", Kvar("items/1001"), token).Body).at("Id"), 1001);
    EXPECT_EQ(Authorized("GET", Kvar("items/999"), token).Status, 404);
    EXPECT_EQ(Authorized("GET", Kvar("items/abc"), token).Status, 400);
    EXPECT_TRUE(json::parse(Authorized("GET", Kvar("quantities"), token).Body).is_array());
    EXPECT_EQ(Authorized("POST", Kvar("actions/one/5001"), token).Body, "true");
    EXPECT_EQ(Authorized("POST", Kvar("actions/one/1001"), token).Status, 404); // an item id, not an entry id
    EXPECT_EQ(Authorized("POST", Kvar("actions/two/1002"), token).Body, "true");
    EXPECT_EQ(Authorized("POST", Kvar("actions/two/-5"), token).Status, 404);

    const auto before = json::parse(Authorized("GET", Kvar("periods"), token).Body).size();
    EXPECT_EQ(Authorized("PUT", Kvar("periods/request"), token, R"({"Text": "new", "Amount": 2.5})").Body, "true");
    EXPECT_EQ(json::parse(Authorized("GET", Kvar("periods"), token).Body).size(), before + 1);
    const auto periods = json::parse(Authorized("GET", Kvar("periods"), token).Body);
    EXPECT_EQ(periods.back().at("Text"), "new");
    EXPECT_EQ(Authorized("PUT", Kvar("periods/request"), token, "[]").Status, 400);
    EXPECT_EQ(Authorized("PUT", Kvar("periods/request"), token, R"({"Amount": "x"})").Status, 400);
    EXPECT_EQ(Authorized("GET", Kvar("nothing/here"), token).Status, 404);
}

// A submitted period is listed back as the app wrote it: its amount keeps its scale and every digit, up to the
// largest decimal (a detour through a binary double would list that one as a number too large to read back).
TEST_F(SandboxServerTest, SubmittedPeriodsAreListedWithTheirAmountsAsWritten) {
    const std::string token = Login(Kvar("account/login"));
    for (const char* amount : {"12.50", "0.000", "79228162514264337593543950335", "-7922816251426433759354395.0335"}) {
        SCOPED_TRACE(amount);
        const std::string period = std::string(R"({"Start":"2024-09-02T00:00:00","Text":"leave","Amount":)") + amount + "}";
        ASSERT_EQ(Authorized("PUT", Kvar("periods/request"), token, period).Body, "true");
        const auto listed = Authorized("GET", Kvar("periods"), token).Body;
        EXPECT_TRUE(json::accept(listed)) << listed;
        const std::string expected = std::string(R"("Amount":)") + amount + ",";
        EXPECT_EQ(listed.rfind(expected), listed.find(expected)) << "listed once";
        EXPECT_NE(listed.find(expected), std::string::npos) << listed;
    }
    EXPECT_EQ(json::parse(Authorized("GET", Kvar("periods"), token).Body).back().at("Text"), "leave");
}

TEST_F(SandboxServerTest, CargomindRoutes) {
    const std::string token = Login(Cargomind("auth/login"));
    EXPECT_TRUE(json::parse(Authorized("GET", Cargomind("records/1"), token).Body).is_array());
    EXPECT_EQ(Authorized("GET", Cargomind("records/9"), token).Status, 404);
    const auto found = json::parse(Authorized("GET", Cargomind("codes/340123450000000017"), token).Body);
    EXPECT_EQ(found.at("Found"), true);
    EXPECT_EQ(json::parse(Authorized("GET", Cargomind("codes/search/340123450000000048"), token).Body).at("Found"),
              false);
    EXPECT_EQ(Authorized("GET", Cargomind("codes/000000000000000000"), token).Status, 404);
}

TEST_F(SandboxServerTest, FaultSwitchesPerRoute) {
    const std::string token = Login(Kvar("account/login"));
    auto& server = host_.Kvar();

    server.SetFault("GET", "/api/items", Sandbox::Fault::WithStatus(503));
    EXPECT_EQ(Authorized("GET", Kvar("items"), token).Status, 503);
    EXPECT_EQ(Authorized("GET", Kvar("items/1001"), token).Status, 200); // another route
    EXPECT_EQ(Authorized("POST", Kvar("items"), token).Status, 404);  // another verb

    server.SetFault("GET", "/api/items/*", Sandbox::Fault::WithBody(Sandbox::Fault::BodyKind::Malformed));
    const auto malformed = Authorized("GET", Kvar("items/1001"), token);
    EXPECT_EQ(malformed.Status, 200);
    EXPECT_TRUE(malformed.Header("Content-Type")->starts_with("application/json"));
    EXPECT_TRUE(json::parse(malformed.Body, nullptr, false).is_discarded());

    server.SetFault("GET", "/api/quantities", Sandbox::Fault::WithBody(Sandbox::Fault::BodyKind::NonJson));
    EXPECT_TRUE(Authorized("GET", Kvar("quantities"), token).Header("Content-Type")->starts_with("text/html"));

    server.SetFault("GET", "/api/ping", Sandbox::Fault::Dropped());
    const auto dropped = Fetch({.Url = Kvar("ping")});
    EXPECT_FALSE(dropped.Error.empty());
    EXPECT_EQ(dropped.Status, 0);

    server.SetFault("GET", "/api/periods", Sandbox::Fault::WithDelay(std::chrono::milliseconds(300)));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Authorized("GET", Kvar("periods"), token).Status, 200);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));

    server.SetFault("PUT", "/api/periods/request", Sandbox::Fault::WithJsonBody("false"));
    EXPECT_EQ(Authorized("PUT", Kvar("periods/request"), token, "{}").Body, "false");

    server.ClearFaults();
    EXPECT_EQ(Authorized("GET", Kvar("items"), token).Status, 200);
    EXPECT_EQ(Fetch({.Url = Kvar("ping")}).Status, 200);
}

TEST_F(SandboxServerTest, AHeldAnswerWaitsForTheTestAndLaterOnesPassOnceReleased) {
    const std::string token = Login(Kvar("account/login"));
    auto& server = host_.Kvar();
    const auto gate = std::make_shared<Sandbox::AnswerGate>();
    server.SetFault("GET", "/api/items", Sandbox::Fault::HeldBy(gate));

    auto first = std::async(std::launch::async, [&] { return Authorized("GET", Kvar("items"), token); });
    auto second = std::async(std::launch::async, [&] { return Authorized("GET", Kvar("items"), token); });
    ASSERT_TRUE(gate->WaitForArrivals(2));
    EXPECT_EQ(Authorized("GET", Kvar("items/1001"), token).Status, 200) << "other routes are not held";
    EXPECT_EQ(first.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    EXPECT_EQ(second.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);

    gate->Release();
    EXPECT_EQ(first.get().Status, 200);
    EXPECT_EQ(second.get().Status, 200);
    EXPECT_EQ(Authorized("GET", Kvar("items"), token).Status, 200) << "a released gate holds nothing";
    EXPECT_EQ(gate->Arrivals(), 3u);
}

TEST(SandboxServerLifetimeTest, AGateReleasedAfterItsServerHasGoneDoesNothing) {
    const auto gate = std::make_shared<Sandbox::AnswerGate>();
    std::future<FetchResponse> held;
    {
        auto options = TestOptions();
        Sandbox::SandboxHost host(options);
        host.Kvar().SetFault("GET", "/api/ping", Sandbox::Fault::HeldBy(gate));
        held = std::async(std::launch::async, [url = host.KvarRoot() + "/ping"] { return Fetch({.Url = url}); });
        ASSERT_TRUE(gate->WaitForArrivals(1));
    }
    gate->Release();
    EXPECT_EQ(held.get().Status, 0) << "the connection ended with its server";
}

TEST_F(SandboxServerTest, BodiesAreGzippedOnlyWhenAccepted) {
    const std::string token = Login(Kvar("account/login"));
    const auto plain = Authorized("GET", Kvar("items"), token);
    EXPECT_EQ(plain.Header("Content-Encoding"), std::nullopt);

    const auto coded = Fetch({.Url = Kvar("items"), .Headers = {"Authorization: Bearer " + token}, .AcceptGzip = true});
    EXPECT_EQ(coded.Header("Content-Encoding"), "gzip");
    EXPECT_EQ(Gunzip(coded.Body), plain.Body);
}

TEST_F(SandboxServerTest, KeepsConnectionsAliveAndCountsThem) {
    EXPECT_EQ(host_.Kvar().ConnectionCount(), 0u);
    Fetch({.Url = Kvar("ping")});
    Fetch({.Url = Kvar("ping")});
    EXPECT_EQ(host_.Kvar().ConnectionCount(), 2u); // Fetch opens a connection per call
}

TEST_F(SandboxServerTest, UploadsAreStoredWithTheirPartHeaders) {
    const std::string token = Login(Kvar("account/login"));
    const std::string jpeg = SmallJpeg();
    const std::vector<std::string> formType = {"Content-Type: multipart/form-data; boundary=XyZ"};

    const auto stored = Authorized("POST", Kvar("uploads/a%2Fb.jpg/first/second%20part"), token, PhotoForm(jpeg, {}),
                                   formType);
    ASSERT_EQ(stored.Status, 200) << stored.Body;
    EXPECT_EQ(stored.Body, "true");
    const auto folder = options_.UploadFolder / "kvar" / "000001";
    EXPECT_EQ(ReadAll(folder / "part-1.jpg"), jpeg);
    EXPECT_EQ(ReadAll(folder / "part-1.headers"),
              "Content-Disposition: form-data\nContent-Type: image/jpeg\nX-Photo-Reference: ref 1\n");
    EXPECT_EQ(json::parse(ReadAll(folder / "request.json")).at("UrlTexts"),
              (json{"a/b.jpg", "first", "second part"}));

    EXPECT_EQ(Authorized("POST", Kvar("uploads/x.jpg/a/b"), token, PhotoForm("not a jpeg", {}), formType).Status, 415);
    EXPECT_EQ(Authorized("POST", Kvar("uploads/x.jpg/a/b"), token, PhotoForm(jpeg, {}, "image/png"), formType).Status,
              415);
    EXPECT_EQ(Authorized("POST", Kvar("uploads/x.jpg/a/b"), token, PhotoForm(jpeg, {"extra"}), formType).Status, 400);
    EXPECT_EQ(Authorized("POST", Kvar("uploads/x.jpg/a/b"), token, "--XyZ--", {"Content-Type: text/plain"}).Status,
              400);
    EXPECT_FALSE(std::filesystem::exists(options_.UploadFolder / "kvar" / "000002"));
}

TEST_F(SandboxServerTest, CargomindPhotoUploadsCheckTheirTextPart) {
    const std::string token = Login(Cargomind("auth/login"));
    const std::string jpeg = SmallJpeg();
    const std::vector<std::string> formType = {"Content-Type: multipart/form-data; boundary=XyZ"};

    EXPECT_EQ(Authorized("POST", Cargomind("records/photo"), token, PhotoForm(jpeg, {"7001"}), formType).Body, "true");
    EXPECT_EQ(Authorized("POST", Cargomind("records/photo"), token, PhotoForm(jpeg, {"5"}), formType).Body, "false");
    EXPECT_EQ(Authorized("POST", Cargomind("records/photo"), token, PhotoForm(jpeg, {"x"}), formType).Status, 400);

    EXPECT_EQ(Authorized("POST", Cargomind("photos/K-0017/damage"), token, PhotoForm(jpeg, {"K-0017"}), formType).Body,
              "true");
    EXPECT_EQ(Authorized("POST", Cargomind("photos/K-99/damage"), token, PhotoForm(jpeg, {"K-99"}), formType).Body,
              "false");
    EXPECT_EQ(Authorized("POST", Cargomind("photos/K-0017/damage"), token, PhotoForm(jpeg, {"K-1"}), formType).Status,
              400);
    const auto second = options_.UploadFolder / "cargomind" / "000002";
    EXPECT_EQ(ReadAll(second / "part-2.txt"), "K-0017");
    EXPECT_EQ(json::parse(ReadAll(second / "request.json")).at("UrlTexts"), (json{"K-0017", "damage"}));
}

TEST(SandboxTlsTest, ServesHttpsToClientsThatTrustTheCertificate) {
    const auto certificate = Sandbox::WriteSelfSignedCertificate(FreshFolder("tls"), {"127.0.0.1", "localhost"});
    auto options = TestOptions();
    options.CertificateFile = certificate.CertificateFile;
    options.PrivateKeyFile = certificate.PrivateKeyFile;
    Sandbox::SandboxHost host(options);
    ASSERT_TRUE(host.KvarRoot().starts_with("https://127.0.0.1:"));

    EXPECT_EQ(Fetch({.Url = host.KvarRoot() + "/ping", .CaFile = certificate.CertificateFile.string()}).Status, 200);
    const auto untrusted = Fetch({.Url = host.KvarRoot() + "/ping"});
    EXPECT_EQ(untrusted.Status, 0);
    EXPECT_FALSE(untrusted.Error.empty());
}

TEST(SandboxHostTest, BadStartsAreErrors) {
    auto options = TestOptions();
    options.DataFolder = FreshFolder("empty-data");
    EXPECT_THROW(Sandbox::SandboxHost{options}, std::runtime_error);

    options = TestOptions();
    options.CertificateFile = "/nonexistent/certificate.pem";
    EXPECT_THROW(Sandbox::SandboxHost{options}, std::runtime_error);

    options = TestOptions();
    Sandbox::SandboxHost first(options);
    options.KvarPort = first.Kvar().Port();
    EXPECT_THROW(Sandbox::SandboxHost{options}, std::runtime_error);
}

} // namespace
