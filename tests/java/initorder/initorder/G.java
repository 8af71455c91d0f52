package initorder;

public class G {
    static int v = F.v + 1;
}
